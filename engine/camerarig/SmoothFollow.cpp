#include "engine/camerarig/SmoothFollow.h"

#include "engine/camerarig/CameraClearance.h"
#include "engine/core/Engine.h"

namespace eng {

void SmoothFollow::place(const Transform& t, float heading, float y) {
  Transform& self = transform();
  Vec3 pos = t.position() - fromEuler(0, heading, 0) * kForward * distance;
  pos.y = y;
  free_ = pos;
  placed_ = clearCameraPlace(t.position(), pos, obstacleMask, obstacleRadius);
  pulledIn_ = placed_ != pos;
  self.setPosition(placed_);
  if (glm::length(t.position() - placed_) > 1e-5f) self.lookAt(t.position());
}

void SmoothFollow::lateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  const float dt = Time::deltaTime();
  Transform& self = transform();
  // Pulled in last frame, the chase goes on from the free place (keeping any
  // shake added since); moved far by someone else, from where it is now.
  Vec3 from = self.position();
  if (pulledIn_ && glm::length(from - placed_) < 0.5f) from = free_ + (from - placed_);
  const float wantedHeading = t->eulerAngles().y;
  const float wantedHeight = t->position().y + height;
  const float heading = lerpAngle(self.eulerAngles().y, wantedHeading, clamp01(rotationDamping * dt));
  const float y = lerp(from.y, wantedHeight, clamp01(heightDamping * dt));
  place(*t, heading, y);
}

void SmoothFollow::snap() {
  if (Transform* t = target.get()) place(*t, t->eulerAngles().y, t->position().y + height);
}

}  // namespace eng
