#include "engine/camerarig/TouchLook.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

void TouchLook::reset() {
  origin_ = transform().rotation();
  yaw_ = pitch_ = 0.0f;
}

void TouchLook::addDrag(const Vec2& d) {
  if (!isActiveAndEnabled() || !std::isfinite(d.x) || !std::isfinite(d.y)) return;
  yaw_ += d.x * sensitivity;
  // Dragging up raises the view: pitch (nose down positive) decreases. The
  // limits hold for the rig's pitch, the origin's included.
  const float base = deltaAngle(0.0f, toEuler(origin_).x);
  pitch_ = std::clamp(base + pitch_ - (invertY ? -d.y : d.y) * sensitivity, minPitch, maxPitch) - base;
  apply();
}

void TouchLook::update() {
  const float dx = input().getAxis(axisX), dy = input().getAxis(axisY);
  if (dx != 0.0f || dy != 0.0f) addDrag({dx, dy});
  // Every frame, not only on input: the rig's parent may turn to follow the
  // view (a robot facing where it looks), which must not carry the view along.
  apply();
}

void TouchLook::apply() {
  // World rotation, so that a parent turning toward the view does not feed back.
  const Vec3 o = toEuler(origin_);
  transform().setRotation(fromEuler(deltaAngle(0.0f, o.x) + pitch_, o.y + yaw_, 0.0f));
}

}  // namespace eng
