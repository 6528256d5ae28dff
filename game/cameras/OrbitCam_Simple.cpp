/*
 * Rebuilds the camera's pose from two stored angles in lateUpdate(), overwriting whatever else
 * moved it while a target exists.
 */
#include "game/cameras/OrbitCam_Simple.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/InputNames.h"

namespace game {

void OrbitCam_Simple::start() {
  const eng::Vec3 e = transform().eulerAngles();
  x = e.y;
  y = e.x;
  // Keeps physics from turning the camera's body, as lateUpdate() sets the rotation itself;
  // constraints already set are kept.
  if (auto* body = gameObject().getComponent<eng::Rigidbody>()) body->setConstraints(body->constraints() | eng::kFreezeRotation);
}

void OrbitCam_Simple::lateUpdate() {
  eng::Transform* t = target.get();
  if (!t) return;
  x += eng::input().getAxis(inputs::kMouseX) * xSpeed * eng::Time::deltaTime();
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  const eng::Quat rotation = eng::fromEuler(y, x, 0.0f);
  transform().setRotation(rotation);
  // The offset is turned with the view, so the target stays centred: with both angles 0 and
  // distance 10, the camera sits at the target's z minus 10.
  transform().setPosition(rotation * eng::Vec3(0.0f, 0.0f, -distance) + t->position());
}

float OrbitCam_Simple::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

}  // namespace game
