/*
 * Computes where a UI element lies by climbing from parent to parent. parentFrame() supplies the
 * parent's rect and its map to canvas units, by way of the parent's own localRect() and
 * localToCanvas(), until a canvas or an element without a parent rect ends the climb. Nothing is
 * cached, so changed fields take effect at the next query. Functions that take pixels divide by
 * the canvas scale and go back through an inverse map.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

Vec2 apply(const Affine2& m, const Vec2& p) {
  glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}

namespace {

Affine2 translation(const Vec2& t) {
  Affine2 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

// Scale and turn of a UI element, from its Transform.
Affine2 scaleAndTurn(const Transform& t) {
  Affine2 m(1.0f);
  const Vec3& s = t.localScale();
  const Quat& q = t.localRotation();
  // A w this close to 1 or -1 is a turn of less than about half a degree, treated as none.
  if (q.w < 0.99999f && q.w > -0.99999f) {
    float a = toEuler(q).z * kDeg2Rad;
    float c = std::cos(a), sn = std::sin(a);
    m[0] = glm::vec3(c * s.x, sn * s.x, 0.0f);
    m[1] = glm::vec3(-sn * s.y, c * s.y, 0.0f);
  } else {
    m[0] = glm::vec3(s.x, 0.0f, 0.0f);
    m[1] = glm::vec3(0.0f, s.y, 0.0f);
  }
  return m;
}

}  // namespace

void RectTransform::place(const Vec2& anchor, const Vec2& position, const Vec2& size) {
  place(anchor, position, size, anchor);
}

void RectTransform::place(const Vec2& anchor, const Vec2& position, const Vec2& size, const Vec2& pivotPoint) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
  anchorMin = Vec2{0.0f};
  anchorMax = Vec2{1.0f};
  pivot = Vec2{0.5f};
  // The span already covers the parent, so margins shrink it: 10 left and 30 right in a parent 200
  // wide give width 160 and a centre moved by -10, hence 10 to 170.
  sizeDelta = Vec2{-(left + right), -(bottom + top)};
  anchoredPosition = Vec2{(left - right) * 0.5f, (bottom - top) * 0.5f};
}

RectTransform* RectTransform::parentRect() const {
  if (gameObject().getComponent<Canvas>()) return nullptr;
  Transform* p = transform().parent();
  return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

void RectTransform::parentFrame(Rect& rect, Affine2& toCanvas) const {
  if (RectTransform* p = parentRect()) {
    rect = p->localRect();
    toCanvas = p->localToCanvas();
    return;
  }
  // A root with no canvas: lay out against the screen canvas.
  Vec2 scr = Canvas::screenSize();
  // A 1920x1080 screen with a UI scale of 1 gives k = 1.5 and a 1280x720 rect; a wider screen of
  // that height gets more width.
  float k = std::min(scr.x / 1280.0f, scr.y / 720.0f) * Canvas::uiScale();
  rect = {Vec2{0.0f}, k > 0 ? scr / k : Vec2{1280.0f, 720.0f}};
  toCanvas = Affine2(1.0f);
}

Vec2 RectTransform::size() const {
  if (Canvas* c = gameObject().getComponent<Canvas>(); c && c->mode == CanvasMode::Screen) return c->size();
  if (gameObject().getComponent<Canvas>()) return sizeDelta;
  Rect pr;
  Affine2 pm;
  parentFrame(pr, pm);
  return (anchorMax - anchorMin) * pr.size() + sizeDelta;
}

Rect RectTransform::localRect() const {
  Vec2 s = size();
  // A canvas has its origin at the bottom left, not the pivot, which suits its identity map in
  // localToCanvas().
  if (gameObject().getComponent<Canvas>()) return {Vec2{0.0f}, s};
  return {-pivot * s, (Vec2{1.0f} - pivot) * s};
}

Affine2 RectTransform::localToCanvas() const {
  if (gameObject().getComponent<Canvas>()) return Affine2(1.0f);
  Rect pr;
  Affine2 pm;
  parentFrame(pr, pm);
  Vec2 amin = pr.min + anchorMin * pr.size();
  Vec2 amax = pr.min + anchorMax * pr.size();
  // In a 1280-wide canvas, anchors and pivot at 1 with position -20 put the right edge at 1260.
  Vec2 pivotPos = amin + (amax - amin) * pivot + anchoredPosition;
  // Read right to left: scale and turn about the pivot, move the pivot into place, then the
  // parent's map.
  return pm * translation(pivotPos) * scaleAndTurn(transform());
}

Rect RectTransform::canvasRect() const {
  Rect r = localRect();
  Affine2 m = localToCanvas();
  // After a turn any corner can be the outermost, so all four are mapped.
  Vec2 c[4] = {apply(m, r.min), apply(m, r.max), apply(m, {r.min.x, r.max.y}), apply(m, {r.max.x, r.min.y})};
  Rect out{c[0], c[0]};
  for (const Vec2& p : c) {
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

Vec2 RectTransform::canvasPosition() const { return apply(localToCanvas(), Vec2{0.0f}); }

Vec2 RectTransform::localPosition() const {
  Rect pr;
  Affine2 pm;
  parentFrame(pr, pm);
  Vec2 amin = pr.min + anchorMin * pr.size();
  Vec2 amax = pr.min + anchorMax * pr.size();
  return amin + (amax - amin) * pivot + anchoredPosition - pr.center();
}

void RectTransform::setLocalPosition(const Vec2& p) {
  Rect pr;
  Affine2 pm;
  parentFrame(pr, pm);
  Vec2 amin = pr.min + anchorMin * pr.size();
  Vec2 amax = pr.min + anchorMax * pr.size();
  anchoredPosition = p + pr.center() - (amin + (amax - amin) * pivot);
}

Vec2 RectTransform::screenPosition() const {
  Canvas* c = canvas();
  return canvasPosition() * (c ? c->scaleFactor() : 1.0f);
}

void RectTransform::setScreenPosition(const Vec2& pixels) {
  Canvas* c = canvas();
  Vec2 target = pixels / (c ? c->scaleFactor() : 1.0f);
  Rect pr;
  Affine2 pm;
  parentFrame(pr, pm);
  Vec2 inParent = apply(glm::inverse(pm), target);
  Vec2 amin = pr.min + anchorMin * pr.size();
  Vec2 amax = pr.min + anchorMax * pr.size();
  anchoredPosition = inParent - (amin + (amax - amin) * pivot);
}

bool RectTransform::containsScreenPoint(const Vec2& pixels) const {
  Canvas* c = canvas();
  Vec2 p = pixels / (c ? c->scaleFactor() : 1.0f);
  Affine2 m = localToCanvas();
  // A scale of 0 leaves no area to hit and no inverse to use.
  if (std::abs(glm::determinant(m)) < 1e-12f) return false;
  return localRect().contains(apply(glm::inverse(m), p));
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // No stop at the first hit: of nested canvases the topmost one wins.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().getComponent<Canvas>()) found = c;
  return found;
}

}  // namespace eng
