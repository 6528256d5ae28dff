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

float ObjectiveMarkers::alongEdge(eng::Vec2 p, eng::Vec2 lo, eng::Vec2 hi) {
  const eng::Vec2 size = hi - lo;
  // The nearest side, then the distance round the frame to there: the
  // bottom left to right, up the right side, the top right to left, down
  // the left side.
  const float dBottom = std::abs(p.y - lo.y), dRight = std::abs(p.x - hi.x), dTop = std::abs(p.y - hi.y),
              dLeft = std::abs(p.x - lo.x);
  const float nearest = std::min({dBottom, dRight, dTop, dLeft});
  if (nearest == dBottom) return std::clamp(p.x - lo.x, 0.0f, size.x);
  if (nearest == dRight) return size.x + std::clamp(p.y - lo.y, 0.0f, size.y);
  if (nearest == dTop) return size.x + size.y + std::clamp(hi.x - p.x, 0.0f, size.x);
  return 2.0f * size.x + size.y + std::clamp(hi.y - p.y, 0.0f, size.y);
}

eng::Vec2 ObjectiveMarkers::onEdge(float s, eng::Vec2 lo, eng::Vec2 hi) {
  const eng::Vec2 size = hi - lo;
  const float perimeter = 2.0f * (size.x + size.y);
  if (perimeter <= 0.0f) return lo;
  s = std::fmod(s, perimeter);
  if (s < 0.0f) s += perimeter;
  if (s <= size.x) return {lo.x + s, lo.y};
  s -= size.x;
  if (s <= size.y) return {hi.x, lo.y + s};
  s -= size.y;
  if (s <= size.x) return {hi.x - s, hi.y};
  s -= size.x;
  return {lo.x, hi.y - s};
}

void ObjectiveMarkers::spreadAlongEdge(std::vector<float>& s, float spacing, float perimeter) {
  const size_t n = s.size();
  if (n < 2 || perimeter <= 0.0f) return;
  spacing = std::min(spacing, perimeter / static_cast<float>(n));  // more than the frame holds: spread evenly
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  // Ties keep their order, so the same scene gives the same picture.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return s[a] < s[b]; });
  // The frame is cut open at its widest gap, and the row laid along a line.
  size_t cut = n - 1;
  float widest = s[order[0]] + perimeter - s[order[n - 1]];
  for (size_t k = 0; k + 1 < n; ++k)
    if (const float gap = s[order[k + 1]] - s[order[k]]; gap > widest) {
      widest = gap;
      cut = k;
    }
  std::vector<float> row(n);
  for (size_t j = 0; j < n; ++j) {
    const size_t k = (cut + 1 + j) % n;
    row[j] = s[order[k]] + (k <= cut && cut + 1 < n ? perimeter : 0.0f);
  }
  // Each marker less its place in the row must not fall going along; runs
  // that do are pooled at their mean, which moves them the least (pool
  // adjacent violators).
  struct Run {
    float sum;
    size_t count;
    float mean() const { return sum / static_cast<float>(count); }
  };
  std::vector<Run> runs;
  for (size_t j = 0; j < n; ++j) {
    runs.push_back({row[j] - static_cast<float>(j) * spacing, 1});
    while (runs.size() > 1 && runs[runs.size() - 2].mean() > runs.back().mean()) {
      runs[runs.size() - 2].sum += runs.back().sum;
      runs[runs.size() - 2].count += runs.back().count;
      runs.pop_back();
    }
  }
  std::vector<float> placed(n);
  size_t j = 0;
  for (const Run& r : runs)
    for (size_t c = 0; c < r.count; ++c, ++j) placed[j] = r.mean() + static_cast<float>(j) * spacing;
  // Grown round to meet itself across the cut: one run for all, which fits.
  if (placed[0] + perimeter - placed[n - 1] < spacing - 1e-3f) {
    float mean = 0.0f;
    for (size_t k = 0; k < n; ++k) mean += (row[k] - static_cast<float>(k) * spacing) / static_cast<float>(n);
    for (size_t k = 0; k < n; ++k) placed[k] = mean + static_cast<float>(k) * spacing;
  }
  for (size_t k = 0; k < n; ++k) {
    float v = std::fmod(placed[k], perimeter);
    if (v < 0.0f) v += perimeter;
    s[order[(cut + 1 + k) % n]] = v;
  }
}

void ObjectiveMarkers::lateUpdate() {
  sights_.clear();
  places_.clear();
  targets_.clear();
  const eng::Camera* cam = camera.get();
  if (!cam) cam = eng::Camera::main();
  const eng::RectTransform* rect = gameObject().getComponent<eng::RectTransform>();
  const eng::Canvas* canvas = rect ? rect->canvas() : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  if (cam && canvas) {
    const eng::Vec2 screen = eng::Canvas::screenSize();
    // The marker's own half size keeps it whole at the edge.
    const float edge = (margin + markerSize * 0.5f) * scale;
    for (const auto& ref : groups) {
      const eng::GameObject* group = ref.get();
      if (!group || !group->activeInHierarchy()) continue;
      for (const eng::Transform* child : group->transform().children()) {
        const eng::GameObject& target = child->gameObject();
        if (!target.activeInHierarchy() || !targetStanding(target)) continue;
        places_.push_back(place(cam->worldToScreenPoint(child->position() + eng::Vec3(0.0f, height, 0.0f)), screen, edge));
        targets_.push_back(child);
      }
    }
    // Targets off screen the same way would put their arrows on one spot:
    // they part along the edge, each still pointing its own way.
    const eng::Vec2 lo(edge), hi = glm::max(screen - eng::Vec2(edge), lo);
    edgeAlong_.clear();
    for (const Place& p : places_)
      if (!p.onScreen) edgeAlong_.push_back(alongEdge(p.pixel, lo, hi));
    spreadAlongEdge(edgeAlong_, (markerSize + edgeGap) * scale, 2.0f * ((hi - lo).x + (hi - lo).y));
    size_t k = 0;
    for (Place& p : places_)
      if (!p.onScreen) p.pixel = onEdge(edgeAlong_[k++], lo, hi);
  }
  const size_t n = places_.size();
  for (size_t i = 0; i < n; ++i) {
    const Place& p = places_[i];
    eng::Image& m = markerAt(i);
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
      if (p.onScreen)
        if (const eng::Transform* t = targets_[i]) {
          const eng::Vec3 body = cam->worldToScreenPoint(t->position());
          if (body.z > 0.0f) sight.min.y = std::min(sight.min.y, body.y / scale - half);
        }
      sights_.push_back(sight);
    }
    m.transform().setLocalEulerAngles({0.0f, 0.0f, p.angle});
  }
  for (size_t i = n; i < markers_.size(); ++i)
    if (eng::Image* m = markers_[i].get()) m->gameObject().setActive(false);
  shown_ = n;
}

}  // namespace game
