/*
 * Rebuilds the radar picture on each late update: it gathers one place per standing target from
 * the active layers, parts those that crowd together, and then puts pooled images on them. The
 * place and layer lists run in parallel, so nothing may reorder one without the other.
 */
#include "game/gameplay/MiniMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/UiBuilder.h"
#include "game/gameplay/TargetState.h"

namespace game {

eng::Image& MiniMap::blipAt(size_t i) {
  while (blips_.size() <= i) {
    const std::string name = gameObject().name() + "Blip" + std::to_string(blips_.size() + 1);
    eng::Image& b = eng::ui::image(gameObject(), name, {0.5f, 0.5f}, {0, 0}, eng::Vec2(blipSize), eng::Vec4(1), "Circle");
    b.raycastTarget = false;
    blips_.push_back(&b);
  }
  if (eng::Image* b = blips_[i].get()) return *b;
  // Cutting the list at i means the repeated call adds exactly one image and ends: with i at 2,
  // two entries remain and number 3 is made.
  blips_.erase(blips_.begin() + static_cast<long>(i), blips_.end());  // destroyed by someone else: make anew
  return blipAt(i);
}

void MiniMap::spreadApart(std::vector<eng::Vec2>& points, float spacing, float radius) {
  const auto clampToRim = [radius](eng::Vec2& p) {
    if (const float len = glm::length(p); len > radius && len > 0.0f) p *= radius / len;
  };
  for (int round = 0; round < 12; ++round) {
    bool moved = false;
    for (size_t i = 0; i < points.size(); ++i)
      for (size_t j = i + 1; j < points.size(); ++j) {
        eng::Vec2 d = points[j] - points[i];
        float len = glm::length(d);
        if (len >= spacing) continue;
        if (len < 1e-4f) {
          // Same spot: part them along a direction of their own.
          const float a = static_cast<float>(i * 7 + j * 13) * 0.7f;
          // The angle depends only on the two indices, so it is the same every frame: points 0 and
          // 1 part along 9.1 radians.
          d = {std::cos(a), std::sin(a)};
          len = 0.0f;
        } else {
          d /= len;
        }
        // Each point takes half of the shortfall plus a hair, so rounding does not leave the pair
        // too close. At spacing 11.5 and distance 5.5 each moves 3.001, giving 11.502.
        const eng::Vec2 push = d * ((spacing - len) * 0.5f + 1e-3f);
        points[i] -= push;
        points[j] += push;
        moved = true;
      }
    // Pulling points back to the rim can crowd them again, hence the further rounds. As it comes
    // last in a round, the radius holds even where the spacing cannot.
    for (eng::Vec2& p : points) clampToRim(p);
    if (!moved) break;
  }
}

void MiniMap::lateUpdate() {
  places_.clear();
  placeLayer_.clear();
  float radius = 0.0f;
  if (const eng::Transform* t = target.get()) {
    const eng::RectTransform* rect = gameObject().getComponent<eng::RectTransform>();
    const eng::Vec2 size = rect ? rect->size() : eng::Vec2(0.0f);
    // Half a blip is taken off so that those on the rim stay inside the element: 200 by 180 with
    // blips of 10 gives 85.
    radius = std::max(0.0f, std::min(size.x, size.y) * 0.5f - blipSize * 0.5f);
    const float scale = range > 0.0f ? radius / range : 0.0f;
    const eng::Vec3 centre = t->position();
    const eng::Quat toMap = rotateWithTarget ? glm::inverse(eng::fromEuler(0.0f, t->eulerAngles().y, 0.0f))
                                             : eng::Quat(1, 0, 0, 0);
    for (const Layer& layer : layers) {
      const eng::GameObject* group = layer.group.get();
      if (!group || !group->activeInHierarchy()) continue;
      const eng::GameObject* only = layer.only.get();
      for (const eng::Transform* child : group->transform().children()) {
        if (only && &child->gameObject() != only) continue;
        if (!child->gameObject().activeInHierarchy() || !targetStanding(child->gameObject())) continue;
        const eng::Vec3 rel = toMap * (child->position() - centre);
        eng::Vec2 p(rel.x * scale, rel.z * scale);
        // The direction survives and only the distance is cut: with radius 85 and range 150, a
        // target 300 metres away lands at 170 and is drawn in to 85.
        if (const float len = glm::length(p); len > radius && len > 0.0f) p *= radius / len;
        places_.push_back(p);
        placeLayer_.push_back(&layer);
      }
    }
  }
  // Done once all layers are gathered, so blips of different layers part too.
  spreadApart(places_, blipSize + blipGap, radius);
  const size_t n = places_.size();
  for (size_t i = 0; i < n; ++i) {
    eng::Image& b = blipAt(i);
    b.color = placeLayer_[i]->color;
    b.gameObject().setActive(true);
    if (eng::RectTransform* r = b.rectTransform()) r->setLocalPosition(places_[i]);
  }
  // Surplus images are hidden, not destroyed, ready for a fuller frame. Without a target this
  // hides them all.
  for (size_t i = n; i < blips_.size(); ++i)
    if (eng::Image* b = blips_[i].get()) b->gameObject().setActive(false);
  shown_ = n;
}

}  // namespace game
