/*
 * Each late update eases a heading, works out the wanted place from it, moves part of the way
 * there and lets the obstacle check shorten the result. The unobstructed place is kept beside the
 * one taken, so easing continues from it while the camera is pulled in. The first update with a
 * car takes its heading at once.
 */
#include "engine/vehicle/VehicleCamera.h"

#include <cmath>

#include "engine/camerarig/CameraClearance.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void VehicleCamera::lateUpdate() {
  Transform* car = playerCar.get();
  if (!car) return;
  const float dt = Time::deltaTime();
  float wanted = car->eulerAngles().y;
  if (Rigidbody* rb = car->gameObject().getComponent<Rigidbody>()) {
    Vec3 v = rb->velocity();
    v.y = 0.0f;
    // Travelling forward: behind the travel; reversing: keep behind the nose.
    if (glm::length(v) > velocityHeadingSpeed && glm::dot(v, car->forward()) > 0.0f)
      wanted = std::atan2(v.x, v.z) * kRad2Deg;
  }
  if (!placed_) {
    heading_ = wanted;
    placed_ = true;
  }
  heading_ = lerpAngle(heading_, wanted, clamp01(rotationDamping * dt));
  const Vec3 target = car->position() + kUp * lookHeight;
  const Vec3 wantedPos = car->position() - fromEuler(0, heading_, 0) * kForward * distance + kUp * height;
  Transform& self = transform();
  const float f = 1.0f - std::exp(-followDamping * dt);
  Vec3 from = self.position();
  // A camera found 0.5 or more from where it was left was moved elsewhere, so easing restarts
  // there.
  if (pulledIn_ && glm::length(from - at_) < 0.5f) from = free_ + (from - at_);
  free_ = glm::mix(from, wantedPos, f);
  at_ = clearCameraPlace(target, free_, obstacleMask, obstacleRadius);
  pulledIn_ = at_ != free_;
  self.setPosition(at_);
  if (glm::length(target - at_) > 1e-5f) self.lookAt(target);
}

}  // namespace eng
