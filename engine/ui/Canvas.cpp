/*
 * Works out canvas sizes and scales from a window size and UI scale shared by the process, and
 * lists the root canvases to draw. Canvases join a registry on attach and leave it on detach, so
 * collect() starts from attach order and then sorts by sortingOrder.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
Vec2 gScreen{1280.0f, 720.0f};
float gUiScale = 1.0f;
std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> r;
  return r;
}
}  // namespace

void Canvas::setScreenSize(Vec2 pixels) { gScreen = glm::max(pixels, Vec2{1.0f}); }
Vec2 Canvas::screenSize() { return gScreen; }
void Canvas::setUiScale(float scale) { gUiScale = std::clamp(scale, 0.5f, 2.0f); }
float Canvas::uiScale() { return gUiScale; }

float Canvas::scaleFactor() const {
  if (mode == CanvasMode::World) return 1.0f;
  // The tighter axis decides: 2560x1080 against 1280x720 gives min(2, 1.5) = 1.5, so at UI scale 1
  // size() is about 1707x720 units.
  float k = std::min(gScreen.x / referenceResolution.x, gScreen.y / referenceResolution.y) * gUiScale;
  return k > 0.0f ? k : 1.0f;
}

Vec2 Canvas::size() const {
  if (mode == CanvasMode::Screen) return gScreen / scaleFactor();
  if (auto* rt = gameObject().getComponent<RectTransform>()) return rt->sizeDelta;
  return Vec2{100.0f};
}

Mat4 Canvas::canvasToWorld() const {
  Vec2 s = size();
  Vec2 pivot{0.5f};
  if (auto* rt = gameObject().getComponent<RectTransform>()) pivot = rt->pivot;
  Mat4 m = transform().localToWorld();
  m = glm::scale(m, Vec3{metresPerUnit, metresPerUnit, metresPerUnit});
  // Acts on a point first: in a 100x20 panel with a centred pivot, unit (0, 0) becomes (-50, -10),
  // then (-0.5, -0.1) at 0.01 metres per unit, before the object's own transform.
  return glm::translate(m, Vec3{-pivot * s, 0.0f});
}

void Canvas::onAttach() { registry().push_back(this); }
void Canvas::onDetach() { std::erase(registry(), this); }

void Canvas::collect(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : registry()) {
    const GameObject& go = c->gameObject();
    if (go.isTemplate() || go.isDestroying() || !go.activeInHierarchy()) continue;
    bool nested = false;
    for (const Transform* t = go.transform().parent(); t && !nested; t = t->parent())
      nested = t->gameObject().getComponent<Canvas>() != nullptr;
    if (!nested) out.push_back(c);
  }
  // Insertion sort: stable, and no allocation (there are only a few canvases).
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) std::swap(out[j - 1], out[j]);
}

}  // namespace eng
