#include "game/gameplay/MiniMap.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/UiBuilder.h"

namespace game {

eng::Image& MiniMap::blipAt(size_t i) {
  while (blips_.size() <= i) {
    const std::string name = gameObject().name() + "Blip" + std::to_string(blips_.size() + 1);
    eng::Image& b = eng::ui::image(gameObject(), name, {0.5f, 0.5f}, {0, 0}, eng::Vec2(blipSize), eng::Vec4(1), "Circle");
    b.raycastTarget = false;
    blips_.push_back(&b);
  }
  if (eng::Image* b = blips_[i].get()) return *b;
  blips_.erase(blips_.begin() + static_cast<long>(i), blips_.end());  // destroyed by someone else: make anew
  return blipAt(i);
}

void MiniMap::lateUpdate() {
  size_t n = 0;
  if (const eng::Transform* t = target.get()) {
    const eng::RectTransform* rect = gameObject().getComponent<eng::RectTransform>();
    const eng::Vec2 size = rect ? rect->size() : eng::Vec2(0.0f);
    const float radius = std::max(0.0f, std::min(size.x, size.y) * 0.5f - blipSize * 0.5f);
    const float scale = range > 0.0f ? radius / range : 0.0f;
    const eng::Vec3 centre = t->position();
    const eng::Quat toMap = rotateWithTarget ? glm::inverse(eng::fromEuler(0.0f, t->eulerAngles().y, 0.0f))
                                             : eng::Quat(1, 0, 0, 0);
    for (const Layer& layer : layers) {
      const eng::GameObject* group = layer.group.get();
      if (!group || !group->activeInHierarchy()) continue;
      for (const eng::Transform* child : group->transform().children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        const eng::Vec3 rel = toMap * (child->position() - centre);
        eng::Vec2 p(rel.x * scale, rel.z * scale);
        if (const float len = glm::length(p); len > radius && len > 0.0f) p *= radius / len;
        eng::Image& b = blipAt(n++);
        b.color = layer.color;
        b.gameObject().setActive(true);
        if (eng::RectTransform* r = b.rectTransform()) r->setLocalPosition(p);
      }
    }
  }
  for (size_t i = n; i < blips_.size(); ++i)
    if (eng::Image* b = blips_[i].get()) b->gameObject().setActive(false);
  shown_ = n;
}

}  // namespace game
