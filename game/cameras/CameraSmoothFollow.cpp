#include "game/cameras/CameraSmoothFollow.h"

#include <string>

#include "engine/camerarig/CameraClearance.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/Layers.h"

namespace game {

void CameraSmoothFollow::start() {
  eng::Transform* t = target.get();
  CamStats* stats = t ? t->gameObject().getComponent<CamStats>() : nullptr;
  if (!stats) {
    eng::Log::errorOnce("CameraSmoothFollow.target:" + gameObject().name(),
                        "Scene error: CameraSmoothFollow on " + gameObject().name() + " has no target with CamStats");
    return;
  }
  followStats = stats;
  distance = stats->distance;
  height = stats->height;
  damping = stats->heightDamping;
}

void CameraSmoothFollow::fixedUpdate() {
  eng::Transform* t = target.get();
  if (!t) return;
  const float s = eng::Time::deltaTime();
  eng::Transform& self = transform();
  const eng::Vec3 wanted = t->transformPoint({0.0f, height, followBehind ? -distance : distance});
  self.setPosition(glm::mix(self.position(), wanted, eng::clamp01(s * damping)));
  const eng::Vec3 toTarget = t->position() - self.position();
  if (glm::dot(toTarget, toTarget) > 1e-12f) {  // on top of the target there is no way to look
    const eng::Quat look = eng::lookRotation(toTarget, t->up());
    self.setRotation(smoothRotation ? eng::slerp(self.rotation(), look, eng::clamp01(s * rotationDamping)) : look);
  }
  // Between the target and the camera (where it wants to be, and where the
  // damping has brought it), scenery pulls the lens in to just short of the
  // surface: a lens on the surface itself would see into the rock.
  for (const eng::Vec3& place : {wanted, self.position()}) {
    const eng::Vec3 clear = eng::clearCameraPlace(t->position(), place, layers::kCameraObstacleMask, obstacleRadius);
    if (clear != place) {
      self.setPosition(clear);
      break;
    }
  }
}

}  // namespace game
