/*
 * Passes solid contacts and trigger overlaps alike to applyHit(); kLethal fills in only the
 * player's share, so an enemy or vehicle touching it is unhurt.
 */
#include "game/combat/DestroyPlayer.h"

#include "engine/physics/Collider.h"
#include "game/combat/Damage.h"

namespace game {

void DestroyPlayer::onCollisionEnter(const eng::Collision& contact) {
  if (contact.gameObject) touch(*contact.gameObject);
}

void DestroyPlayer::onTriggerEnter(eng::Collider& other) { touch(other.touchedObject()); }

void DestroyPlayer::touch(eng::GameObject& touched) { applyHit(touched, hits::kLethal); }

}  // namespace game
