#include "game/ui/ObjectiveMarkers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "game/gameplay/TargetState.h"

namespace game {

ObjectiveMarkers::Place ObjectiveMarkers::place(const eng::Vec3& screenPoint, eng::Vec2 screen, float margin) {
  Place out;
  const eng::Vec2 p{screenPoint.x, screenPoint.y};
  if (screenPoint.z > 0.0f && p.x >= margin && p.y >= margin && p.x <= screen.x - margin && p.y <= screen.y - margin) {
    out.pixel = p;
    out.angle = 180.0f;
    out.onScreen = true;
    return out;
  }
  const eng::Vec2 centre = screen * 0.5f;
  eng::Vec2 d = p - centre;
  // Behind the camera the projection mirrors the point through the centre.
  if (screenPoint.z <= 0.0f) d = -d;
  if (glm::length(d) < 1e-3f) d = {0.0f, -1.0f};  // straight behind: point down
  const eng::Vec2 half = glm::max(centre - eng::Vec2(margin), eng::Vec2(0.0f));
  const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  out.pixel = centre + d * std::min(tx, ty);
  out.angle = std::atan2(d.y, d.x) * eng::kRad2Deg - 90.0f;
  return out;
}

eng::Image& ObjectiveMarkers::markerAt(size_t i) {
  while (markers_.size() <= i) {
    const std::string name = gameObject().name() + "Marker" + std::to_string(markers_.size() + 1);
    eng::Image& m =
        eng::ui::image(gameObject(), name, {0.5f, 0.5f}, {0, 0}, eng::Vec2(markerSize), color, "ArrowUp");
    m.raycastTarget = false;
    m.preserveAspect = true;
    markers_.push_back(&m);
  }
  if (eng::Image* m = markers_[i].get()) return *m;
  markers_.erase(markers_.begin() + static_cast<long>(i), markers_.end());  // destroyed by someone else: make anew
  return markerAt(i);
}

void ObjectiveMarkers::lateUpdate() {
  size_t n = 0;
  sights_.clear();
  const eng::Camera* cam = camera.get();
  if (!cam) cam = eng::Camera::main();
  const eng::RectTransform* rect = gameObject().getComponent<eng::RectTransform>();
  const eng::Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (cam && canvas) {
    const float scale = canvas->scaleFactor();
    const eng::Vec2 screen = eng::Canvas::screenSize();
    // The marker's own half size keeps it whole at the edge.
    const float edge = (margin + markerSize * 0.5f) * scale;
    for (const auto& ref : groups) {
      const eng::GameObject* group = ref.get();
      if (!group || !group->activeInHierarchy()) continue;
      for (const eng::Transform* child : group->transform().children()) {
        const eng::GameObject& target = child->gameObject();
        if (!target.activeInHierarchy() || !targetStanding(target)) continue;
        const Place p = place(cam->worldToScreenPoint(child->position() + eng::Vec3(0.0f, height, 0.0f)), screen, edge);
        eng::Image& m = markerAt(n++);
        m.gameObject().setActive(true);
        if (eng::RectTransform* r = m.rectTransform()) {
          r->setScreenPosition(p.pixel);
          // Above a target the arrow stands a little higher than the point it marks.
          if (p.onScreen) r->setLocalPosition(r->localPosition() + eng::Vec2(0.0f, markerSize * 0.5f));
          const eng::Vec2 at = r->canvasPosition();
          const float half = markerSize * 0.5f;
          eng::Rect sight{at - eng::Vec2(half), at + eng::Vec2(half)};
          // A target in view stands under its marker: the sight runs down to
          // its pivot, as wide as the marker.
          if (p.onScreen) {
            const eng::Vec3 body = cam->worldToScreenPoint(child->position());
            if (body.z > 0.0f) sight.min.y = std::min(sight.min.y, body.y / scale - half);
          }
          sights_.push_back(sight);
        }
        m.transform().setLocalEulerAngles({0.0f, 0.0f, p.angle});
      }
    }
  }
  for (size_t i = n; i < markers_.size(); ++i)
    if (eng::Image* m = markers_[i].get()) m->gameObject().setActive(false);
  shown_ = n;
}

}  // namespace game
