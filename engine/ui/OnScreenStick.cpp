/*
 * Turns one finger's position into a knob offset and two axis values: moveTo() computes them,
 * release() zeroes them, and both hand the values on through write().
 */
#include "engine/ui/OnScreenStick.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace eng {

bool OnScreenStick::pointerDown(const PointerEvent& e) {
  if (pointer_ >= 0) return true;  // one finger steers; others are eaten
  pointer_ = e.pointerId;
  moveTo(e.position);
  return true;
}

void OnScreenStick::pointerMove(const PointerEvent& e) {
  if (e.pointerId == pointer_) moveTo(e.position);
}

void OnScreenStick::pointerUp(const PointerEvent& e, bool) {
  if (e.pointerId == pointer_) release();
}

void OnScreenStick::moveTo(const Vec2& pixels) {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt || range <= 0.0f) return;
  Canvas* c = rt->canvas();
  Affine2 m = rt->localToCanvas();
  // A scale of 0 gives a map without an inverse.
  if (std::abs(glm::determinant(m)) < 1e-12f) return;
  Vec2 local = apply(glm::inverse(m), pixels / (c ? c->scaleFactor() : 1.0f)) - rt->localRect().center();
  Vec2 d = local / range;
  float len = glm::length(d);
  if (len > 1.0f) {
    d /= len;
    len = 1.0f;
  }
  if (RectTransform* k = knob.get()) k->anchoredPosition = d * range;
  // Past the dead zone the length is stretched to run from 0 to 1: with 0.08, a length of 0.54
  // gives 0.46 / 0.92 = 0.5, without a jump at the edge.
  if (len <= deadZone) value_ = Vec2{0.0f};
  else value_ = d / len * ((len - deadZone) / (1.0f - deadZone));
  write();
}

void OnScreenStick::release() {
  // An idle stick stays silent, so disabling it does not write zeros to the axes.
  bool was = pointer_ >= 0 || value_ != Vec2{0.0f};
  pointer_ = -1;
  value_ = Vec2{0.0f};
  if (RectTransform* k = knob.get()) k->anchoredPosition = Vec2{0.0f};
  if (was) write();
}

void OnScreenStick::write() {
  if (!Engine::exists()) return;
  if (!horizontalAxis.empty()) input().setAxis(horizontalAxis, InputSource::Touch, value_.x);
  if (!verticalAxis.empty()) input().setAxis(verticalAxis, InputSource::Touch, value_.y);
}

}  // namespace eng
