/*
 * Deactivates the bullet's own object on contact with an object tagged as an enemy; other contacts
 * leave it active.
 */
#include "game/combat/BulletDisappear.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/Tags.h"

namespace game {

void BulletDisappear::onCollisionEnter(const eng::Collision& contact) {
  if (contact.gameObject && contact.gameObject->compareTag(tags::kEnemy)) gameObject().setActive(false);
}

}  // namespace game
