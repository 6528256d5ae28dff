#include "game/combat/MissileMover.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/MoverBullet.h"
#include "game/combat/PlaneScript.h"
#include "game/gameplay/GameManager.h"

namespace game {

EnemyFireGrounded* vehicleShooter(eng::GameObject& root) {
  eng::Transform* body = root.transform().child(0);
  eng::Transform* gun = body ? body->child(2) : nullptr;
  return gun ? gun->gameObject().getComponent<EnemyFireGrounded>() : nullptr;
}

void MissileMover::start() { launchProjectile(*this, Lifetime, Speed); }

void MissileMover::onCollisionEnter(const eng::Collision& contact) {
  if (spent_ || !contact.gameObject) return;
  spent_ = true;
  eng::GameObject& touched = *contact.gameObject;
  if (touched.compareTag("Enemy")) {
    if (auto* shooter = touched.getComponent<EnemyFireGrounded>())
      shooter->ReduceEnemyHealth(damage);
    else if (auto* aircraft = touched.getComponent<PlaneScript>())
      aircraft->ReduceEnemyHealth(damage);
  } else if (touched.compareTag("Player")) {
    if (GameManager* gm = GameManager::instance.get()) gm->ReducePlayerHealth(damage);
  } else if (touched.compareTag("car")) {
    if (EnemyFireGrounded* shooter = vehicleShooter(touched)) shooter->ReduceEnemyHealth(500.0f);
  }
  if (eng::GameObject* effect = collisionEffect.get()) {
    const eng::Vec3 at = contact.contactCount > 0 ? contact.contacts[0].point : transform().position();
    eng::GameObject& copy = eng::engine().instantiate(*effect, at, transform().rotation());
    eng::engine().destroy(copy, 2.0f);
  }
  eng::engine().destroy(gameObject());
}

}  // namespace game
