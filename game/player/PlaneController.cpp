/*
 * Flies the player's plane form and turns it back into the robot. onEnable swaps in the plane's
 * drag and resets the state, update moves the throttle slider once a frame, and fixedUpdate aims,
 * then fires and steers. The aiming step leaves its lock in `locked` and its convergence in the
 * guns' rotation, and the firing step reads both, so they must run in that order. Leaving the form
 * takes two stages: RobotTransform freezes the controls and starts the effect, and
 * ActuallTransform later hands the body, camera and HUD back and disables this component.
 */
#include "game/player/PlaneController.h"

#include <charconv>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camerarig/SmoothFollow.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/cameras/CameraSmoothFollow.h"
#include "game/combat/BulletScript.h"
#include "game/combat/Damage.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/MissileMover.h"
#include "game/combat/PlaneScript.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/player/CharacterMovement.h"
#include "game/player/CharacterUserControl.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {
void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
  if (eng::GameObject* g = r.get()) g->setActive(on);
}
constexpr float kAimRange = 1000.0f;
// Delay between RobotTransform and ActuallTransform; the effect object switched on by the first is
// switched off by the second, so this is also how long it shows.
constexpr float kChangeSeconds = 1.2f;
constexpr float kButtonReturnSeconds = 2.0f;
// Below this speed the plane is still rolling on the runway: no climb-out yet.
constexpr float kClimbOutSpeed = 8.0f;
// Height band just under groundClearance in which the climb-out fades to level flight.
constexpr float kClimbOutEase = 5.0f;  // metres
}  // namespace

// "Enable" and "ActuallTransform" are also passed as strings to invoke() below, so a rename here
// has to be made there too. "PlaneForward" leads to the text version, which parses its argument.
void PlaneController::registerMethods(eng::MethodsOf<PlaneController>& m) {
  m.add("PlaneForward", &PlaneController::PlaneForwardText)
      .add("EnableAllControlles", &PlaneController::EnableAllControlles)
      .add("DisableAllControlles", &PlaneController::DisableAllControlles)
      .add("Enable", &PlaneController::Enable)
      .add("EnableRobotButton", &PlaneController::EnableRobotButton)
      .add("RobotTransform", &PlaneController::RobotTransform)
      .add("ActuallTransform", &PlaneController::ActuallTransform);
}

// Looks up the sibling components on the same object. It runs on each enable, and the two
// transform methods repeat it if a reference they need is empty.
void PlaneController::findParts() {
  eng::GameObject& go = gameObject();
  tpu = go.getComponent<CharacterUserControl>();
  tpc = go.getComponent<CharacterMovement>();
  playerController = go.getComponent<PlayerController>();
  anime = go.getComponent<eng::Animator>();
  rb = go.getComponent<eng::Rigidbody>();
  capsuleCollider = go.getComponent<eng::CapsuleCollider>();
  myAudio = go.getComponent<eng::AudioSource>();
}

void PlaneController::onEnable() {
  findParts();
  if (eng::Rigidbody* body = rb.get()) {
    // The drag must be saved before it is overwritten: ActuallTransform gives this value back to
    // the robot.
    robotDrag = body->drag;
    body->drag = planeDrag;
  }
  for (const auto& s : bullets)
    if (eng::ParticleStream* p = s.get()) p->rateOverTime = fireRate;
  // RobotTransform sets this flag and ActuallTransform leaves it set, so flying again depends on
  // clearing it here. The same goes for the controls, which RobotTransform switched off.
  transforming = false;
  EnableAllControlles();
  gunLevel();
}

// The gun level writes stream 0's damage as the robot's gun does; the
// streams only look, so nothing reads it in flight.
void PlaneController::gunLevel() {
  BulletScript* script = !bullets.empty() && bullets[0] ? bullets[0]->gameObject().getComponent<BulletScript>() : nullptr;
  if (script) script->damage = hits::gunTick(eng::Prefs::getInt(keys::kGunLevel));
}

void PlaneController::PlaneForward(float inputValue) { forwardInput = inputValue; }

void PlaneController::PlaneForwardText(std::string_view value) {
  // from_chars leaves v untouched when it cannot parse, so text that does not begin with a number
  // means zero throttle. It does not skip leading spaces: "0.5" gives 0.5, " 0.5" gives 0.
  float v = 0.0f;
  std::from_chars(value.data(), value.data() + value.size(), v);
  PlaneForward(v);
}

void PlaneController::EnableAllControlles() {
  for (const auto& c : disableControlles) setActive(c, true);
}

void PlaneController::DisableAllControlles() {
  for (const auto& c : disableControlles) setActive(c, false);
}

void PlaneController::Enable() { setActive(robotBtn, true); }

void PlaneController::EnableRobotButton() { invoke("Enable", kButtonReturnSeconds); }

// Maps an Euler angle in 0..360 to a signed pitch for the limits in MUpdate: 40 stays 40, 350
// becomes -10. The sign of the input is dropped first, so -10 would come out as 10; pass it angles
// in 0..360.
float PlaneController::ClampAngle(float angle) {
  angle = std::fabs(angle);
  return angle > 270.0f ? angle - 360.0f : angle;
}

// ---- Per frame: the keyboard's and controller's throttle ----------------------

// The slider is the throttle on a phone; a key or the right stick moves the
// same slider so the HUD always shows what the plane flies with.
void PlaneController::update() {
  if (transforming) return;
  // A missile press in a frame without a physics step waits for the next step.
  if (eng::input().getButtonDown(inputs::kFireMissile) && missileSeenFrame != eng::Time::frameCount()) missilePressHeld = true;
  const float axis = eng::input().getAxis(inputs::kPlaneThrottle);
  // With no axis input the slider and the thrust stay as they were, so the throttle holds its
  // setting when the key is let go.
  if (axis == 0.0f) return;
  eng::Slider* s = planeSlider.get();
  if (!s) return;
  // The step is scaled by the slider's range, so full axis sweeps it end to end in 1 /
  // throttleKeyRate seconds. With a range of 0..1, a rate of 0.5 and a 0.02 s frame it moves 0.01.
  s->setValue(s->value() + axis * throttleKeyRate * (s->maxValue() - s->minValue()) * eng::Time::deltaTime());
  PlaneForward(s->value());
}

// ---- Physics step ----------------------------------------------------------------

void PlaneController::fixedUpdate() {
  aim();
  MUpdate();
}

void PlaneController::aim() {
  eng::Transform* rig = mainCam.get();
  // Without a camera the guns keep their last direction and `locked` its last target.
  if (!rig) return;
  // Open sky is most of what the plane sees: the guns then converge on a
  // point down the line, so a pair still leaves along the crosshair.
  const eng::Vec3 from = rig->position(), along = rig->forward();
  const eng::Vec3 p = eng::Physics::raycast(from, along, hit, kAimRange, layers::kAimMask) ? hit.point : from + along * aimDistance;
  if (eng::RectTransform* c = crossHair.get())
    if (eng::Camera* lens = cam.get()) {
      const eng::Vec3 s = lens->worldToScreenPoint(p);
      c->setScreenPosition({s.x, s.y});
    }
  // Only the first two streams are turned to the aim point, and the missiles leave from the same
  // two.
  for (size_t i = 0; i < bullets.size() && i < 2; ++i)
    if (eng::ParticleStream* b = bullets[i].get()) b->transform().lookAt(p);
  locked = findLock(from, along);
  if (eng::RectTransform* c = crossHair.get())
    if (auto* g = c->gameObject().getComponent<eng::Graphic>()) g->tint = locked ? lockedTint : eng::Vec4(1.0f);
}

// Picks the living target closest in angle to the line of sight, not the closest in distance. Each
// kind has its own cone: with lockCone 10 and groundLockCone 5, an aircraft 8 degrees off wins
// over a ground shooter 6 degrees off, because the shooter is outside its cone. Returns null when
// nothing qualifies.
eng::Transform* PlaneController::findLock(const eng::Vec3& from, const eng::Vec3& direction) {
  // Aircraft and ground shooters alike: a dive at a turret on a hilltop
  // locks as a pass behind an aircraft does. The lists are kept between
  // steps, so a step in flight allocates nothing.
  aircraftSeen_.clear();
  shootersSeen_.clear();
  eng::engine().findObjectsOfType(aircraftSeen_);
  eng::engine().findObjectsOfType(shootersSeen_);
  eng::Transform* best = nullptr;
  float bestAngle = 180.0f;
  const auto consider = [&](eng::Transform& t, float cone) {
    const eng::Vec3 to = t.position() - from;
    const float d = glm::length(to);
    // A target right at the viewpoint has no usable direction, so it is skipped before the angle
    // is taken.
    if (d > lockRange || d < 1e-3f) return;
    const float angle = eng::angleBetween(direction, to);
    // On an exact tie the later candidate wins, and ground shooters are considered after aircraft.
    if (angle <= cone && angle <= bestAngle) {
      bestAngle = angle;
      best = &t;
    }
  };
  // Only active objects are listed: the dead are all that is left to skip.
  for (PlaneScript* a : aircraftSeen_)
    if (!a->isDead()) consider(a->transform(), lockCone);
  for (EnemyFireGrounded* g : shootersSeen_)
    if (!g->isDead()) consider(g->transform(), groundLockCone);
  return best;
}

void PlaneController::MUpdate() {
  if (transforming) return;
  eng::Input& in = eng::input();
  const float now = static_cast<float>(eng::Time::time());
  const float step = eng::Time::deltaTime();

  // Guns.
  const bool firing = in.getButton(inputs::kFireBullets);
  // airShooting remembers the last state, so the streams, sound and animation are started and
  // stopped once per hold and not on every step.
  if (firing && !airShooting) {
    airShooting = true;
    if (eng::Animator* a = anime.get()) a->setBool("Shoot", true);
    for (const auto& s : bullets)
      if (eng::ParticleStream* b = s.get()) b->play();
    if (!bullets.empty() && bullets[0])
      if (auto* sound = bullets[0]->gameObject().getComponent<eng::AudioSource>()) sound->play();
  } else if (!firing && airShooting) {
    airShooting = false;
    if (eng::Animator* a = anime.get()) a->setBool("Shoot", false);
    for (const auto& s : bullets)
      if (eng::ParticleStream* b = s.get()) {
        b->stop();
        if (b->transform().childCount() > 0) b->transform().child(0)->setLocalPosition(eng::Vec3(0.0f));
      }
    if (!bullets.empty() && bullets[0])
      if (auto* sound = bullets[0]->gameObject().getComponent<eng::AudioSource>()) sound->stop();
  }

  // Missiles, a pair at a time.
  bool missilePress = missilePressHeld;
  // The held press is used up here even if the delay below refuses it, so a press made too early
  // is dropped and not queued.
  missilePressHeld = false;
  if (in.getButtonDown(inputs::kFireMissile)) {
    missilePress = true;
    // Marks this frame's press as handled, so update() does not hold it over and count it again in
    // the next step.
    missileSeenFrame = eng::Time::frameCount();
  }
  // missileRate enters twice, here and after the loop, so the gap between pairs is double its
  // value. With 0.5, a pair fired at 10.0 leaves nextFireTime at 10.5, and the next can go only
  // after 11.0.
  if (missilePress && now > nextFireTime + missileRate) {
    nextFireTime = now;
    // The launch impulse grows with the plane's own speed; with no rigidbody it is zero.
    const float speed = rb ? glm::length(rb->velocity()) : 0.0f;
    for (size_t i = 0; i < bullets.size() && i < 2; ++i) {
      eng::ParticleStream* gun = bullets[i].get();
      eng::GameObject* m = missile.get();
      // A missing gun or prefab skips that missile, but the delay is still spent.
      if (!gun || !m) continue;
      eng::GameObject& copy = eng::engine().instantiate(*m, gun->transform().position(), gun->transform().rotation());
      spawnedMissile = &copy;
      if (eng::Transform* target = locked.get())
        if (auto* mover = copy.getComponent<MissileMover>()) mover->homeOn(*target, missileTurnRate);
      if (auto* body = copy.getComponent<eng::Rigidbody>())
        body->addForce(copy.transform().forward() * speed * missileSpeedAdjustment, eng::ForceMode::Impulse);
    }
    nextFireTime += missileRate;
  }

  eng::Transform& self = transform();
  eng::Transform* mesh = planeBody.get();

  // Turning, and the visible plane's bank.
  const float h = in.getAxis(inputs::kHorizontal);
  // Between the centre and 0.8 the stick neither turns the plane nor levels the bank.
  if (h > 0.8f || h < -0.8f) {
    const float dir = h > 0.0f ? 1.0f : -1.0f;
    const eng::Vec3 e = self.eulerAngles();
    // The turn is in degrees per physics step, not per second: 2 degrees at 50 steps a second is
    // 100 degrees a second, so changing the step rate changes the handling. Roll is kept at zero
    // on the body, and only the mesh banks.
    self.setEulerAngles({e.x, e.y + dir * rotationSpeedH, 0.0f});
    if (mesh) mesh->setLocalEulerAngles({0.0f, 0.0f, mesh->localEulerAngles().z - dir * tiltSpeedMesh});
  } else if (h == 0.0f && mesh) {
    mesh->setLocalEulerAngles({0.0f, 0.0f, eng::lerpAngle(mesh->localEulerAngles().z, 0.0f, step * tiltBackSpeedMesh)});
  }

  // Pitch; the body eases back to level while the stick is centred.
  const float v = in.getAxis(inputs::kVertical);
  // Read again after the turn, so the pitch code writes back the new yaw and not the old one.
  const eng::Vec3 e = self.eulerAngles();
  if (v == 0.0f) {
    const eng::Vec3 l = self.localEulerAngles();
    const float t = step * tiltBackSpeed;
    eng::RaycastHit below;
    const bool flying = rb && glm::length(rb->velocity()) > kClimbOutSpeed;
    // The speed test keeps a plane rolling on the runway from pitching up by itself. Below
    // groundClearance the resting pitch is nose up (negative x). With a clearance of 20, a hit at
    // 12 gives 8 / 5, clamped to the full climbOutPitch; at 18 it gives 2 / 5, or 40 percent of
    // it.
    const bool low = flying && eng::Physics::raycast(self.position(), eng::Vec3(0.0f, -1.0f, 0.0f), below, groundClearance,
                                                     layers::kSceneryMask);
    // Full climb well down, easing out over the last few metres to level.
    const float rest = low ? -climbOutPitch * eng::clamp01((groundClearance - below.distance) / kClimbOutEase) : 0.0f;
    self.setLocalEulerAngles({eng::lerpAngle(l.x, rest, t), l.y, eng::lerpAngle(l.z, 0.0f, t)});
  } else if (v > 0.8f) {
    // The limit is tested before the step, so the pitch can pass 50 by less than one
    // rotationSpeedV: from 49.5 a step of 1 ends at 50.5, and the next is refused.
    if (ClampAngle(e.x) < 50.0f) self.setEulerAngles({e.x + rotationSpeedV, e.y, 0.0f});
  } else if (v < -0.8f) {
    // Nose up reads as an angle just under 360, which is why ClampAngle is needed: 311 becomes -49
    // and may go on, 310 becomes -50 and stops.
    if (ClampAngle(e.x) > -50.0f) self.setEulerAngles({e.x - rotationSpeedV, e.y, 0.0f});
  }

  // Thrust along the nose; no throttle and it coasts.
  if (forwardInput > 0.0f)
    if (eng::Rigidbody* body = rb.get())
      body->addForce(self.forward() * moveSpeed * forwardInput * step, eng::ForceMode::Acceleration);

  // The motion follows the nose, keeping its speed.
  if (eng::Rigidbody* body = rb.get(); body && grip > 0.0f) {
    const eng::Vec3 v = body->velocity();
    const float speed = glm::length(v);
    const eng::Vec3 nose = self.forward();
    const float along = glm::dot(v, nose);
    // Too slow a velocity has no reliable direction to normalize, and one pointing away from the
    // nose is left alone, so the plane is not swung round from flying backwards.
    if (speed > 0.5f && along > 0.0f) {
      // Shrinks the sideways part, then restores the length. With 30 along the nose, 40 sideways
      // and a decay factor of 0.5, (30, 40) becomes (30, 20), which scaled back to speed 50 is
      // about (41.6, 27.7).
      const eng::Vec3 turned = along * nose + (v - along * nose) * std::exp(-grip * step);
      body->setVelocity(glm::normalize(turned) * speed);
    }
  }
}

// ---- Back to the robot -------------------------------------------------------------

void PlaneController::RobotTransform() {
  // A second press during the change is ignored, so the effect and the delayed call are not
  // started twice.
  if (transforming) return;
  transforming = true;
  DisableAllControlles();
  // Children are found by position: child 1 is hidden here and child 0 is shown in
  // ActuallTransform, so their order in the scene matters.
  if (eng::Transform* t = transform().childCount() > 1 ? transform().child(1) : nullptr) t->gameObject().setActive(false);
  if (eng::GameObject* fx = transformer.get()) {
    fx->setActive(true);
    if (auto* a = fx->getComponent<eng::Animator>()) a->setTrigger("Rev");
  }
  if (eng::Slider* s = planeSlider.get()) s->setValue(0.0f);
  // Set directly as well, so the thrust is cleared even when there is no slider and the next
  // flight starts without it.
  PlaneForward(0.0f);
  if (!myAudio) findParts();
  if (eng::AudioSource* a = myAudio.get()) a->play();
  invoke("ActuallTransform", kChangeSeconds);
}

void PlaneController::ActuallTransform() {
  if (!rb) findParts();
  setActive(transformer, false);
  if (CharacterMovement* c = tpc.get()) c->setEnabled(true);
  if (CharacterUserControl* u = tpu.get()) u->setEnabled(true);
  if (PlayerController* pc = playerController.get()) pc->setEnabled(true);
  if (eng::Transform* t = transform().childCount() > 0 ? transform().child(0) : nullptr) t->gameObject().setActive(true);
  if (eng::Animator* a = anime.get()) a->setEnabled(true);
  setActive(robotBtn, false);
  if (PlayerController* pc = playerController.get()) pc->EnablePlaneButton();
  setActive(planeControlles, false);
  // Undoes the flight settings on the shared body; robotDrag is the value onEnable saved.
  if (eng::Rigidbody* body = rb.get()) {
    body->setUseGravity(true);
    body->drag = robotDrag;
    body->interpolation = eng::Interpolation::Interpolate;
  }
  if (eng::CapsuleCollider* c = capsuleCollider.get()) {
    c->setAxis(eng::Axis::Y);
    c->setHeight(robotCapsuleHeight);
    c->setCenter(robotCapsuleCenter);
  }
  setActive(robotControlles, true);
  // Aiming stops with this component, so a lock left here would stay until the next flight.
  locked = nullptr;
  if (PlayerController* pc = playerController.get())
    if (eng::RectTransform* c = pc->crossHair.get()) {
      if (auto* g = c->gameObject().getComponent<eng::Graphic>()) g->tint = eng::Vec4(1.0f);  // the robot's crosshair never locks
      c->gameObject().setActive(false);
    }
  if (eng::Transform* rig = mainCam.get()) {
    // The two camera scripts sit on the same rig, so the plane's is switched off before the
    // robot's is switched on.
    if (auto* chase = rig->gameObject().getComponent<CameraSmoothFollow>()) chase->setEnabled(false);
    if (auto* follow = rig->gameObject().getComponent<eng::SmoothFollow>()) follow->setEnabled(true);
  }
  // Keeps the heading and drops pitch and roll, so a robot changed in a dive stands upright: (30,
  // 120, 0) becomes (0, 120, 0).
  transform().setRotation(eng::fromEuler(0.0f, transform().eulerAngles().y, 0.0f));
  // Ends the per-frame and physics work; enabling the component again runs onEnable, which resets
  // the state for the next flight.
  setEnabled(false);
}

}  // namespace game
