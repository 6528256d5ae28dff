#include "game/combat/DestroyPlayer.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/GameManager.h"

namespace game {

void DestroyPlayer::onCollisionEnter(const eng::Collision& contact) {
  if (contact.gameObject) touch(*contact.gameObject);
}

void DestroyPlayer::onTriggerEnter(eng::Collider& other) { touch(other.touchedObject()); }

void DestroyPlayer::touch(eng::GameObject& touched) {
  if (!touched.compareTag("Player")) return;
  if (GameManager* gm = GameManager::instance.get()) gm->ReducePlayerHealth(1000.0f);
}

}  // namespace game
