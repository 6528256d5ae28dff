/*
 * Every frame the fire buttons are read and three things follow from them: the tracer and flash
 * show, the guns' hit ticks and the missile launches. The show changes only when the button's
 * state changes, while ticks and launches each wait behind a time gate of their own. Damage comes
 * from the rays, not the tracers: a tick casts one ray per muzzle point, rayDirection() may tilt
 * or turn it toward a mission target, and what it touches goes to applyHit() with the saved gun
 * level.
 */
#include "game/player/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleStream.h"
#include "engine/store/ProgressStore.h"
#include "game/cameras/ShakeObject.h"
#include "game/combat/Damage.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/ProgressKeys.h"

namespace game {
namespace {
void play(const eng::Ref<eng::ParticleStream>& s) {
  if (eng::ParticleStream* p = s.get()) p->play();
}
void stop(const eng::Ref<eng::ParticleStream>& s) {
  if (eng::ParticleStream* p = s.get()) p->stop();
}
// The muzzle flash rides on the muzzle point's first child; recoil may have
// moved it.
void recentre(const eng::Ref<eng::Transform>& point) {
  if (eng::Transform* t = point.get())
    if (eng::Transform* c = t->child(0)) c->setLocalPosition(eng::Vec3(0.0f));
}
}  // namespace

void CarController::start() {
  // The streams take `fireRate` once, here; a later change of the field does not reach them.
  for (auto* s : {&bullets1, &bullets2})
    if (eng::ParticleStream* p = s->get()) p->rateOverTime = fireRate;
}

void CarController::update() {
  const bool firing = eng::input().getButton(inputs::kFireBullets1);
  gunsShow(firing);
  const float now = static_cast<float>(eng::Time::time());
  // hitTick() already stores its time plus `fireRateSound`, and this test adds the rate again:
  // with 0.2, a tick at 10.0 stores 10.2 and the next needs a time past 10.4. Launches follow the
  // same pattern, so with a rate of 2 they come more than 4 seconds apart.
  if (firing && now > nextFireTimeSound + fireRateSound) hitTick(now);
  if (eng::input().getButtonDown(inputs::kFireMissile1) && now > nextFireTime + missileRate) launch(now);
}

void CarController::gunsShow(bool firing) {
  // `groundShooting` remembers the last state, so a held button does not restart the streams each
  // frame.
  if (firing && !groundShooting) {
    groundShooting = true;
    play(bullets1);
    play(bullets2);
    play(muzzle1);
    play(muzzle2);
  } else if (!firing && groundShooting) {
    groundShooting = false;
    stop(bullets1);
    stop(bullets2);
    stop(muzzle1);
    stop(muzzle2);
    recentre(bulletSpawnPoint1);
    recentre(bulletSpawnPoint2);
  }
}

void CarController::hitTick(float now) {
  nextFireTimeSound = now;
  ++ticks_;
  gunRay(bulletSpawnPoint1);
  gunRay(bulletSpawnPoint2);
  for (auto* s : {&bullets1, &bullets2})
    if (eng::ParticleStream* p = s->get())
      if (auto* sound = p->gameObject().getComponent<eng::AudioSource>()) sound->play();
  nextFireTimeSound += fireRateSound;
}

namespace {
// How far to either side of a gun's line a target still counts as in it, and
// the height on a target the tipped ray makes for (every kind stands taller).
constexpr float kTargetHalfWidth = 1.1f;
constexpr float kAimHeight = 1.0f;
constexpr float kAssistRange = 120.0f;
}  // namespace

eng::Vec3 CarController::rayDirection(const eng::Transform& muzzlePoint) const {
  const eng::Vec3 from = muzzlePoint.position();
  const eng::Vec3 fwd = muzzlePoint.forward();
  GameManager* gm = GameManager::instance.get();
  const int index = gm ? gm->missionNumber() : -1;
  // Without a mission index that fits the objectives list, or with both assists off, the ray
  // simply follows the muzzle.
  if ((heightAssist <= 0.0f && sideAssist <= 0.0f) || !gm || index < 0 || index >= static_cast<int>(gm->objectives.size())) return fwd;
  eng::GameObject* group = gm->objectives[static_cast<size_t>(index)].get();
  if (!group) return fwd;
  const eng::Vec3 flat = eng::normalizeOrZero(eng::Vec3(fwd.x, 0, fwd.z));
  if (flat == eng::Vec3(0.0f)) return fwd;
  // The nearest target of the mission across the gun's line.
  float best = kAssistRange;
  eng::Vec3 aim = fwd;
  for (eng::Transform* t : group->transform().children()) {
    if (!t->gameObject().activeInHierarchy()) continue;
    const eng::Vec3 to = t->position() + eng::Vec3(0, kAimHeight, 0) - from;
    const float along = glm::dot(eng::Vec3(to.x, 0, to.z), flat);
    // Targets behind the muzzle or within a metre ahead are passed over. `best` shrinks with each
    // accepted target, so the nearest along the line wins whatever the order of the children.
    if (along <= 1.0f || along >= best) continue;
    const float aside = glm::length(eng::Vec3(to.x, 0, to.z) - flat * along);
    // Across the line itself the ray keeps its heading; a little beside it,
    // the ray turns to the target's middle.
    const bool across = aside <= kTargetHalfWidth;
    // The allowance widens with distance: a `sideAssist` of 3 degrees reaches about 2.6 m aside at
    // 50 m.
    if (!across && std::atan2(aside, along) * eng::kRad2Deg > sideAssist) continue;
    const float reach = across ? along : std::sqrt(along * along + aside * aside);
    const float pitch = std::atan2(to.y, reach) * eng::kRad2Deg;
    // The clamp keeps a rounding error just past 1 from making asin return NaN.
    const float own = std::asin(std::clamp(fwd.y, -1.0f, 1.0f)) * eng::kRad2Deg;
    // A target whose aim point lies 2 m below the muzzle at 40 m needs a pitch of about -2.9
    // degrees; a level gun takes it with a `heightAssist` of 3 but not of 2.
    if (std::fabs(pitch - own) > heightAssist) continue;
    best = along;
    aim = across ? glm::normalize(flat * along + eng::Vec3(0, to.y, 0)) : glm::normalize(to);
  }
  return aim;
}

void CarController::gunRay(const eng::Ref<eng::Transform>& muzzlePoint) {
  eng::Transform* p = muzzlePoint.get();
  if (!p || !eng::Physics::raycast(p->position(), rayDirection(*p), hit, eng::kInfinity)) return;
  if (eng::GameObject* touched = hit.gameObject()) applyHit(*touched, hits::carGun(eng::Prefs::getInt(keys::kGunLevel)));
}

void CarController::launch(float now) {
  nextFireTime = now;
  ++launches_;
  if (eng::GameObject* rig = mainCam.get())
    if (auto* s = rig->getComponent<ShakeObject>()) s->ShakeCamera(0.05f, 0.2f);
  eng::GameObject* m = missile.get();
  eng::Transform* at = missileSpawnPoint.get();
  if (m && at) eng::engine().instantiate(*m, at->position(), at->rotation());
  nextFireTime += missileRate;
}

}  // namespace game
