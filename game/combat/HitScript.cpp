#include "game/combat/HitScript.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/combat/CopyPool.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Tags.h"

namespace game {

void HitScript::start() { once = true; }

void HitScript::onCollisionEnter(const eng::Collision& contact) {
  if (contact.gameObject) spring(*contact.gameObject);
}

// A trap laid as a trigger zone springs the same way as a solid one.
void HitScript::onTriggerEnter(eng::Collider& other) { spring(other.touchedObject()); }

void HitScript::spring(eng::GameObject& touched) {
  if (!touched.compareTag(tags::kPlayer) || !once) return;
  once = false;
  if (eng::GameObject* b = blast.get()) CopyPool::takeFor(2.0f, *b, transform().position(), eng::Quat(1, 0, 0, 0));
  // The camera comes off the body before the body goes, and holds on the blast.
  if (GameManager* gm = GameManager::instance.get()) gm->TrapDeath(transform().position());
  touched.setActive(false);
  startRoutine(LoseAfterBlast());
}

eng::Routine HitScript::LoseAfterBlast() {
  co_await eng::waitSeconds(0.75f);
  if (GameManager* gm = GameManager::instance.get()) gm->GameOver(false);
  gameObject().setActive(false);
}

}  // namespace game
