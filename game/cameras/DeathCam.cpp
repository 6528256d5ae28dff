/*
 * Takes the camera rig from its follow scripts and keeps it watching a body or a fixed point.
 * hold() detaches the rig, switches the other drivers off, fixes a level direction from the focus
 * toward the camera and enables this component. Each late update then eases along that direction
 * and turns to the focus, which stays at its last position once the body is gone.
 */
#include "game/cameras/DeathCam.h"

#include "engine/camerarig/CameraClearance.h"
#include "engine/camerarig/SmoothFollow.h"
#include "engine/camerarig/TouchLook.h"
#include "engine/core/Engine.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/cameras/CameraSmoothFollow.h"
#include "game/gameplay/Layers.h"

namespace game {

namespace {
constexpr float kFocusLift = 1.0f;  // look at the middle of a fallen robot, not its feet
}

void DeathCam::hold(const eng::Vec3& at, eng::Transform* body) {
  eng::GameObject& rig = gameObject();
  // Free of the body: a rig on the shoulder mount would go down (or vanish) with it.
  transform().setParent(nullptr, true);
  if (auto* c = rig.getComponent<eng::SmoothFollow>()) c->setEnabled(false);
  if (auto* c = rig.getComponent<eng::TouchLook>()) c->setEnabled(false);
  if (auto* c = rig.getComponent<CameraSmoothFollow>()) c->setEnabled(false);
  if (auto* c = rig.getComponent<eng::VehicleCamera>()) c->setEnabled(false);
  body_ = body;
  focus_ = at;
  eng::Vec3 away = transform().position() - at;
  away.y = 0.0f;
  // Too close for a direction, the camera backs away from where it faces, or along -z if it looks
  // straight up or down.
  back_ = glm::length(away) > 0.1f ? glm::normalize(away) : -eng::Vec3(transform().forward().x, 0.0f, transform().forward().z);
  if (glm::length(back_) < 0.1f) back_ = {0.0f, 0.0f, -1.0f};
  back_ = glm::normalize(back_);
  setEnabled(true);
}

void DeathCam::lateUpdate() {
  if (eng::Transform* b = body_.get()) focus_ = b->position();
  const eng::Vec3 look = focus_ + eng::Vec3(0.0f, kFocusLift, 0.0f);
  const eng::Vec3 wanted = look + back_ * distance + eng::Vec3(0.0f, height, 0.0f);
  const float f = eng::clamp01(damping * eng::Time::deltaTime());
  eng::Transform& self = transform();
  const eng::Vec3 eased = glm::mix(self.position(), wanted, f);
  self.setPosition(eng::clearCameraPlace(look, eased, layers::kCameraObstacleMask, obstacleRadius));
  const eng::Vec3 toFocus = look - self.position();
  // On top of the focus there is no direction to look in, so the rotation stays.
  if (glm::dot(toFocus, toFocus) > 1e-6f)
    self.setRotation(eng::slerp(self.rotation(), eng::lookRotation(toFocus, eng::kUp), f));
}

}  // namespace game
