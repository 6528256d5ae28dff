#include "game/combat/MissileMover.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/combat/CopyPool.h"
#include "game/combat/Damage.h"
#include "game/combat/MoverBullet.h"

namespace game {

void MissileMover::start() { launchProjectile(*this, Lifetime, Speed); }

void MissileMover::onCollisionEnter(const eng::Collision& contact) {
  if (spent_ || !contact.gameObject) return;
  spent_ = true;
  applyHit(*contact.gameObject, hits::missile(damage));
  if (eng::GameObject* effect = collisionEffect.get()) {
    const eng::Vec3 at = contact.contactCount > 0 ? contact.contacts[0].point : transform().position();
    CopyPool::takeFor(2.0f, *effect, at, transform().rotation());
  }
  eng::engine().destroy(gameObject());
}

}  // namespace game
