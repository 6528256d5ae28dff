#include "game/combat/MoverBullet.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CopyPool.h"

namespace game {

void launchProjectile(eng::Behaviour& projectile, int32_t lifetime, float speed) {
  eng::GameObject& go = projectile.gameObject();
  eng::engine().destroy(go, static_cast<float>(lifetime));
  if (auto* body = go.getComponent<eng::Rigidbody>())
    body->addForce(go.transform().forward() * speed, eng::ForceMode::Impulse);
  else
    eng::Log::errorOnce("projectile-body:" + go.name(), "Scene error: projectile " + go.name() + " has no rigid body");
}

// Taken up again from its pool: off it goes once more (the first launch waits
// for start, as every copy's does).
void MoverBullet::onEnable() {
  if (started_ && CopyPool::holds(gameObject())) launch();
}

void MoverBullet::start() {
  started_ = true;
  launch();
}

void MoverBullet::launch() {
  launchedAt_ = eng::Time::time();
  if (!CopyPool::holds(gameObject())) {
    launchProjectile(*this, Lifetime, Speed);
    return;
  }
  // A pooled copy is not destroyed when its time is up: update() hands it back.
  if (auto* body = gameObject().getComponent<eng::Rigidbody>())
    body->addForce(transform().forward() * Speed, eng::ForceMode::Impulse);
}

void MoverBullet::update() {
  if (eng::Time::time() >= launchedAt_ + Lifetime && CopyPool::holds(gameObject())) end();
}

void MoverBullet::onCollisionEnter(const eng::Collision&) { end(); }

void MoverBullet::onTriggerEnter(eng::Collider& other) {
  if (!other.isTrigger) end();
}

void MoverBullet::end() {
  if (!CopyPool::giveBack(gameObject())) eng::engine().destroy(gameObject());
}

}  // namespace game
