#include "game/player/CarController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleStream.h"
#include "engine/store/ProgressStore.h"
#include "game/cameras/ShakeObject.h"
#include "game/combat/Damage.h"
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
  for (auto* s : {&bullets1, &bullets2})
    if (eng::ParticleStream* p = s->get()) p->rateOverTime = fireRate;
}

void CarController::update() {
  const bool firing = eng::input().getButton(inputs::kFireBullets1);
  gunsShow(firing);
  const float now = static_cast<float>(eng::Time::time());
  if (firing && now > nextFireTimeSound + fireRateSound) hitTick(now);
  if (eng::input().getButtonDown(inputs::kFireMissile1) && now > nextFireTime + missileRate) launch(now);
}

void CarController::gunsShow(bool firing) {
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

void CarController::gunRay(const eng::Ref<eng::Transform>& muzzlePoint) {
  eng::Transform* p = muzzlePoint.get();
  if (!p || !eng::Physics::raycast(p->position(), p->forward(), hit, eng::kInfinity)) return;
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
