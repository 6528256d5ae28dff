#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/Layers.h"
#include "game/scenes/GameMap.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;

// Level design: no target and no start point may be buried in, or stand
// under, the map's solid scenery. A ray from high above comes down on the
// ground (or the platform it stands on) at the point's own height.
TEST(GameMap, TargetsAndStartPointsStandClearOfScenery) {
  GamePlayHarness h;
  h.load();
  auto clear = [&](const eng::Transform& t) {
    const eng::Vec3 p = t.position();
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(p + eng::Vec3(0, 40, 0), {0, -1, 0}, hit, 80.0f, layers::bit(layers::kScenery))) return true;
    return hit.point.y <= p.y + 0.3f;
  };
  for (int mission = 1; mission <= 10; ++mission) {
    const std::string n = std::to_string(mission);
    EXPECT_TRUE(clear(h.obj("Mission" + n + "Start")->transform())) << "start of mission " << n;
    eng::GameObject* group = h.obj("Mission" + n);
    ASSERT_NE(group, nullptr);
    for (const eng::Transform* target : group->transform().children()) {
      if (target->gameObject().compareTag("Enemy") && target->position().y > mapGroundHeight(target->position().x, target->position().z) + 20.0f)
        continue;  // aircraft
      EXPECT_TRUE(clear(*target)) << target->gameObject().name();
    }
  }
}

}  // namespace
}  // namespace game
