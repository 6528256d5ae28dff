#include "engine/camerarig/SmoothFollow.h"

#include "engine/core/Engine.h"

namespace eng {

namespace {
void place(Transform& self, const Transform& t, float heading, float y, float distance) {
  Vec3 pos = t.position() - fromEuler(0, heading, 0) * kForward * distance;
  pos.y = y;
  self.setPosition(pos);
  if (glm::length(t.position() - pos) > 1e-5f) self.lookAt(t.position());
}
}  // namespace

void SmoothFollow::lateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  const float dt = Time::deltaTime();
  Transform& self = transform();
  const float wantedHeading = t->eulerAngles().y;
  const float wantedHeight = t->position().y + height;
  const float heading = lerpAngle(self.eulerAngles().y, wantedHeading, clamp01(rotationDamping * dt));
  const float y = lerp(self.position().y, wantedHeight, clamp01(heightDamping * dt));
  place(self, *t, heading, y, distance);
}

void SmoothFollow::snap() {
  if (Transform* t = target.get()) place(transform(), *t, t->eulerAngles().y, t->position().y + height, distance);
}

}  // namespace eng
