#include "game/combat/BulletDisappear.h"

#include "engine/physics/Collider.h"

namespace game {

void BulletDisappear::onCollisionEnter(const eng::Collision& contact) {
  if (contact.gameObject && contact.gameObject->compareTag("Enemy")) gameObject().setActive(false);
}

}  // namespace game
