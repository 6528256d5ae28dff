#include "game/scenes/WayPointLoops.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/Tags.h"
#include "game/scenery/WayPoints.h"
#include "game/scenes/GameMap.h"

namespace game {
namespace {
// Wide enough that a mover turning towards a point still passes through it.
constexpr float kZoneWidth = 28.0f;
// As tall as the highest mover of the loop needs and no taller, so the
// aircraft of one mission fly over the zones of a ground loop near by.
constexpr float kZoneHeadroom = 20.0f;
}  // namespace

WayPointLoopSet buildWayPointLoops(const MissionData& mission, const std::string& prefix, eng::Transform& parent) {
  eng::Engine& e = eng::engine();
  WayPointLoopSet loops;
  for (size_t l = 0; l < mission.wayPointLoops.size(); ++l) {
    auto& loop = loops.emplace_back();
    const auto& points = mission.wayPointLoops[l];
    float top = 0.0f;
    for (const MissionTarget& t : mission.targets)
      if (t.loop == static_cast<int>(l)) top = std::max(top, t.position.y);
    const eng::Vec3 size{kZoneWidth, top + kZoneHeadroom, kZoneWidth};
    for (size_t p = 0; p < points.size(); ++p) {
      eng::GameObject& zone = e.create(prefix + "WayPoint" + std::to_string(l + 1) + "_" + std::to_string(p + 1), &parent);
      zone.setTag(tags::kWayPoint);
      zone.setLayer(layers::kIgnoreRaycast);
      const eng::Vec2 at = points[p];
      zone.transform().setPosition({at.x, mapGroundHeight(at.x, at.y), at.y});
      auto& box = zone.addComponent<eng::BoxCollider>();
      box.setSize(size);
      box.setCenter({0.0f, size.y * 0.5f, 0.0f});
      box.setTrigger(true);
      loop.push_back(&zone.transform());
    }
  }
  return loops;
}

void addMover(eng::GameObject& target, const MissionTarget& route, const WayPointLoopSet& loops) {
  if (route.loop < 0 || route.loop >= static_cast<int>(loops.size())) return;
  // A vehicle's body rides along with the mover instead of fighting it.
  if (auto* body = target.getComponent<eng::Rigidbody>()) body->setKinematic(true);
  auto& mover = target.addComponent<WayPoints>();
  mover.wayPoints = loops[static_cast<size_t>(route.loop)];
  mover.currentTargetIndex = route.loopStart;
  mover.speed = route.speed;
  mover.rotationSpeed = route.rotationSpeed;
}

}  // namespace game
