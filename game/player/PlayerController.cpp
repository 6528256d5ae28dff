#include "game/player/PlayerController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camerarig/CameraClearance.h"
#include "engine/camerarig/SmoothFollow.h"
#include "engine/camerarig/TouchLook.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleStream.h"
#include "engine/render/Camera.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/cameras/ShakeObject.h"
#include "game/combat/BulletScript.h"
#include "game/combat/Damage.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/player/CharacterMovement.h"
#include "game/player/CharacterUserControl.h"
#include "game/player/PlaneController.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/cameras/CameraSmoothFollow.h"

namespace game {
namespace {
void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
  if (eng::GameObject* g = r.get()) g->setActive(on);
}
}  // namespace

void PlayerController::registerMethods(eng::MethodsOf<PlayerController>& m) {
  m.add("EnableAllControlles", &PlayerController::EnableAllControlles)
      .add("DisableAllControlles", &PlayerController::DisableAllControlles)
      .add("Enable", &PlayerController::Enable)
      .add("EnablePlaneButton", &PlayerController::EnablePlaneButton)
      .add("GroundShootingMode", &PlayerController::GroundShootingMode)
      .add("Stomping", &PlayerController::Stomping)
      .add("StompHit", &PlayerController::StompHit)
      .add("UnStomp", &PlayerController::UnStomp)
      .add("LeftFoot", &PlayerController::LeftFoot)
      .add("RightFoot", &PlayerController::RightFoot)
      .add("PlaneTransform", &PlayerController::PlaneTransform)
      .add("ActuallTransform", &PlayerController::ActuallTransform);
}

void PlayerController::start() {
  eng::GameObject& go = gameObject();
  tpu = go.getComponent<CharacterUserControl>();
  anime = go.getComponent<eng::Animator>();
  myAudio = go.getComponent<eng::AudioSource>();
  eng::Transform* rig = mainCam.get();
  if (!rig || !cam || camTargetObject.size() < 2 || !bullets || !bulletSpawnPoint)
    eng::Log::errorOnce("PlayerController:" + go.name(), "Scene error: the robot " + go.name() + " misses its rig, camera, mounts or gun");
  if (eng::ParticleStream* b = bullets.get()) b->rateOverTime = fireRate;
  SetFireValue();
  // The body has just been placed for its mission: cut the camera to it.
  if (rig)
    if (auto* follow = rig->gameObject().getComponent<eng::SmoothFollow>(); follow && follow->isActiveAndEnabled())
      follow->snap();
}

void PlayerController::onEnable() {
  transforming = false;
  EnableAllControlles();
  // The plane button comes with the robot (mission start, back from the
  // car), except just back from the plane, when it returns 2 s later.
  if (!backFromPlane && !shootingMode) setActive(planeBtn, true);
  backFromPlane = false;
}

// While the robot is out of play (hidden before its mission, flying, dead)
// its on-screen controls are too, so nothing presses them meanwhile.
void PlayerController::onDisable() {
  DisableAllControlles();
  setActive(planeBtn, false);  // plane: no change of form while out of play
}

void PlayerController::EnableAllControlles() {
  for (const auto& c : disableControlles) setActive(c, true);
}

void PlayerController::DisableAllControlles() {
  for (const auto& c : disableControlles) setActive(c, false);
}

// The timed return of the plane button runs on an inactive body too: the
// robot may have gone into the car or died meanwhile.
void PlayerController::Enable() {
  if (isActiveAndEnabled()) setActive(planeBtn, true);
}

void PlayerController::EnablePlaneButton() { invoke("Enable", 2.0f); }

// ---- Modes ---------------------------------------------------------------------

void PlayerController::GroundShootingMode() {
  if (transforming) return;
  setShootingMode(!shootingMode);
}

void PlayerController::setShootingMode(bool on) {
  eng::Transform* rig = mainCam.get();
  auto* follow = rig ? rig->gameObject().getComponent<eng::SmoothFollow>() : nullptr;
  auto* look = rig ? rig->gameObject().getComponent<eng::TouchLook>() : nullptr;
  eng::Image* modeImage = fireModeIcon ? fireModeIcon.get()
                        : fireModeBtn ? fireModeBtn->gameObject().getComponent<eng::Image>() : nullptr;
  if (on) {
    shootingMode = true;
    cancelInvoke("Enable");
    if (CharacterUserControl* u = tpu.get()) u->takeHorizontalInput = false;
    if (follow) follow->setEnabled(false);
    if (look) {
      // Level along the view's heading: the follow camera looks down on the
      // robot, and that tilt would send the first shots into the ground.
      if (rig) rig->setRotation(eng::fromEuler(0.0f, eng::toEuler(rig->rotation()).y, 0.0f));
      look->reset();
      look->setEnabled(true);
    }
    if (rig && camTargetObject.size() > 1)
      if (eng::Transform* mount = camTargetObject[1].get()) {
        rig->setParent(mount, false);
        rig->setLocalPosition(eng::Vec3(0.0f));
        rig->setLocalRotation(eng::Quat(1, 0, 0, 0));
      }
    if (eng::Animator* a = anime.get()) a->setBool("Aim", true);
    setActive(touchPannal, true);
    if (crossHair) crossHair->gameObject().setActive(true);
    setActive(carBtn, false);
    setActive(jumpBtn, false);
    setActive(planeBtn, false);  // plane: no change of form while aiming
    setActive(fireButton, true);
    setActive(stompButton, false);
    if (modeImage) modeImage->overrideSprite = overRideSprite;
    if (eng::Prefs::getInt(keys::kBazokaActivated) == 1) setActive(missileButton, true);
    setActive(gunMesh, true);
    return;
  }
  shootingMode = false;
  if (CharacterUserControl* u = tpu.get()) u->takeHorizontalInput = true;
  if (rig) rig->setParent(nullptr, true);
  if (look) look->setEnabled(false);
  if (follow) follow->setEnabled(true);
  if (eng::Animator* a = anime.get()) a->setBool("Aim", false);
  setActive(touchPannal, false);
  if (crossHair) crossHair->gameObject().setActive(false);
  setActive(fireButton, false);
  setActive(stompButton, true);
  if (modeImage) modeImage->overrideSprite.clear();
  setActive(missileButton, false);
  setActive(gunMesh, false);
  setActive(jumpBtn, true);
  setActive(carBtn, true);
  setActive(planeBtn, true);  // plane: the button is back with the walk
  if (eng::RectTransform* c = crossHair.get()) c->setLocalPosition({0.0f, 0.0f});
  if (eng::Transform* d = dumyUperRotation.get()) d->setLocalRotation(eng::Quat(1, 0, 0, 0));
  if (eng::ParticleStream* b = bullets.get()) b->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
}

// ---- Per frame -----------------------------------------------------------------

void PlayerController::update() {
  if (shootingMode) rigEaseBack();
}

void PlayerController::rigEaseBack() {
  eng::Transform* rig = mainCam.get();
  if (!rig) return;
  const float t = eng::clamp01(eng::Time::deltaTime() * camShakeBackSpeed);
  rig->setLocalPosition(glm::mix(rig->localPosition(), eng::Vec3(0.0f), t));
}

void PlayerController::shake(float power, float duration) {
  if (eng::Transform* rig = mainCam.get())
    if (auto* s = rig->gameObject().getComponent<ShakeObject>()) s->ShakeCamera(power, duration);
}

void PlayerController::weaponStep() {
  const bool firing = eng::input().getButton(inputs::kFireBullets);
  if (firing && !groundShooting) {
    groundShooting = true;
    if (eng::Animator* a = anime.get()) a->setBool("Shoot", true);
    if (eng::ParticleStream* b = bullets.get()) b->play();
    if (eng::ParticleStream* m = muzzle.get()) m->play();
  } else if (!firing && groundShooting) {
    groundShooting = false;
    if (eng::Animator* a = anime.get()) a->setBool("Shoot", false);
    if (eng::ParticleStream* b = bullets.get()) b->stop();
    if (eng::ParticleStream* m = muzzle.get()) {
      m->stop();
      m->transform().setLocalPosition(eng::Vec3(0.0f));
    }
  }
  const float now = static_cast<float>(eng::Time::time());
  if (firing && now > nextFireTimeSound + fireRateSound) gunTick();
  if (eng::input().getButtonDown(inputs::kFireMissile) && now > nextFireTime + missileRate) {
    nextFireTime = now;
    shake(0.05f, 0.2f);
    eng::GameObject* m = missile.get();
    eng::Transform* p = bulletSpawnPoint.get();
    if (m && p) eng::engine().instantiate(*m, p->position(), p->rotation());
    nextFireTime += missileRate;
  }
}

void PlayerController::gunTick() {
  nextFireTimeSound = static_cast<float>(eng::Time::time());
  shake(0.025f, 0.1f);
  if (eng::Transform* rig = mainCam.get();
      rig && eng::Physics::raycast(rig->position(), rig->forward(), hit, eng::kInfinity) && hit.gameObject())
    applyHit(*hit.gameObject(), hits::robotGun(eng::Prefs::getInt(keys::kGunLevel)));
  if (eng::ParticleStream* b = bullets.get())
    if (auto* sound = b->gameObject().getComponent<eng::AudioSource>()) sound->play();
  nextFireTimeSound += fireRateSound;
}

// ---- Aim -----------------------------------------------------------------------------

void PlayerController::aimRay() {
  eng::Transform* rig = mainCam.get();
  if (!rig || !eng::Physics::raycast(rig->position(), rig->forward(), hit, 10000.0f, layers::kAimMask)) return;
  const eng::Vec3 p = hit.point;
  if (eng::RectTransform* c = crossHair.get())
    if (eng::Camera* lens = cam.get()) {
      const eng::Vec3 s = lens->worldToScreenPoint(p);
      c->setScreenPosition({s.x, s.y});
    }
  eng::Transform* muzzlePoint = bulletSpawnPoint.get();
  eng::Transform* gun = gunMesh ? &gunMesh->transform() : nullptr;
  if (muzzlePoint) muzzlePoint->lookAt(p);
  if (gun) gun->lookAt(p);
  if (muzzlePoint && std::fabs(eng::angleBetween(rig->forward(), muzzlePoint->forward()) - 180.0f) < 100.0f) {
    muzzlePoint->setLocalEulerAngles(eng::Vec3(0.0f));
    if (gun) gun->setLocalEulerAngles({265.0f, 130.0f, -140.0f});
  }
}

// ---- Late frame ----------------------------------------------------------------------

// The look has turned the rig this frame; the robot turns after it. The
// view, the crosshair, the gun and the gun's hit ray all take that one final
// pose, so what is drawn is what a tick hits.
void PlayerController::lateUpdate() {
  if (shootingMode) {
    if (eng::Transform* d = dumyUperRotation.get()) uperBodyRotation.z = d->eulerAngles().x;
    if (eng::Transform* b = playerUperBody.get()) b->setLocalEulerAngles(uperBodyRotation);
    if (eng::Transform* a = playerUperArm.get()) a->setLocalEulerAngles(uperArmRotation);
    eng::Transform* rig = mainCam.get();
    const eng::Quat view = rig ? rig->rotation() : eng::Quat(1, 0, 0, 0);
    TouchSwipes();
    // The rig rides on the robot: turning the robot would carry the view a
    // second time. It keeps the look's rotation, at the shoulder's new place.
    if (rig) {
      rig->setRotation(view);
      // With its back to a wall the shoulder place is inside it: the lens
      // comes in toward the robot's head, to just short of the wall.
      const eng::Vec3 head = transform().position() + eng::kUp * kShoulderViewFocus;
      rig->setPosition(eng::clearCameraPlace(head, rig->position(), layers::kCameraObstacleMask, kShoulderViewClearance));
    }
    aimRay();
  }
  weaponStep();
}

void PlayerController::TouchSwipes() {
  eng::Transform* rig = mainCam.get();
  if (!rig) return;
  const eng::Vec3 r = rig->eulerAngles();
  transform().setRotation(eng::fromEuler(0.0f, r.y, 0.0f));
  if (eng::Transform* d = dumyUperRotation.get()) {
    const eng::Vec3 own = d->eulerAngles();
    d->setEulerAngles({r.x, own.y, own.z});
  }
}

// ---- Weapons set-up and the stomp -----------------------------------------------------------

// The stream shows the gun's tick damage at the level bought. The tick
// itself reads the level as it fires, so a level bought on the pause
// dialog's shelf counts from the next shot.
void PlayerController::SetFireValue() {
  BulletScript* script = bullets ? bullets->gameObject().getComponent<BulletScript>() : nullptr;
  if (!script) return;
  script->damage = hits::gunTick(eng::Prefs::getInt(keys::kGunLevel));
}

void PlayerController::Stomping() {
  if (transforming) return;
  transforming = true;
  if (eng::Animator* a = anime.get()) a->setTrigger("Stomp");
}

void PlayerController::StompHit() {
  if (eng::AudioSource* a = myAudio.get(); a && stompSound) a->playOneShot(stompSound);
  setActive(stompObj, true);
  invoke("UnStomp", 0.8f);
  shake(0.08f, 0.2f);
}

void PlayerController::UnStomp() {
  transforming = false;
  setActive(stompObj, false);
}

void PlayerController::LeftFoot() {
  if (eng::AudioSource* a = myAudio.get(); a && leftFootStep) a->playOneShot(leftFootStep);
}

void PlayerController::RightFoot() {
  if (eng::AudioSource* a = myAudio.get(); a && rightFootStep) a->playOneShot(rightFootStep);
}

// ---- The change into the plane -----------------------------------------------------------

// The plane button: the robot folds into the plane over 1.2 s (the effect
// and its sound meanwhile), then the plane component takes the body over.
void PlayerController::PlaneTransform() {
  if (transforming) return;
  transforming = true;
  backFromPlane = true;  // the next enable is the landing
  DisableAllControlles();
  setActive(transformer, true);
  if (eng::Transform* t = transform().child(0)) t->gameObject().setActive(false);
  if (eng::AudioSource* a = myAudio.get()) a->play();
  invoke("ActuallTransform", 1.2f);
}

void PlayerController::ActuallTransform() {
  eng::GameObject& go = gameObject();
  setActive(transformer, false);
  if (auto* c = go.getComponent<CharacterMovement>()) c->setEnabled(false);
  if (CharacterUserControl* u = tpu.get()) u->setEnabled(false);
  if (eng::Animator* a = anime.get()) a->setEnabled(false);
  PlaneController* plane = go.getComponent<PlaneController>();
  if (plane) plane->setEnabled(true);
  if (eng::Transform* t = transform().child(1)) t->gameObject().setActive(true);
  setActive(planeBtn, false);
  if (plane) plane->EnableRobotButton();
  setActive(robotControlles, false);
  if (auto* body = go.getComponent<eng::Rigidbody>()) {
    body->setUseGravity(false);
    body->interpolation = eng::Interpolation::None;
  }
  if (auto* c = go.getComponent<eng::CapsuleCollider>()) {
    c->setAxis(eng::Axis::Z);
    c->setHeight(planeCapsuleHeight);
    c->setCenter(planeCapsuleCenter);
  }
  transform().setPosition(transform().position() + eng::Vec3(0.0f, 0.5f, 0.0f));
  setActive(planeControlles, true);
  if (crossHair) crossHair->gameObject().setActive(true);
  if (eng::Transform* rig = mainCam.get()) {
    if (auto* follow = rig->gameObject().getComponent<eng::SmoothFollow>()) follow->setEnabled(false);
    if (auto* chase = rig->gameObject().getComponent<CameraSmoothFollow>()) chase->setEnabled(true);
  }
  setEnabled(false);
}

}  // namespace game
