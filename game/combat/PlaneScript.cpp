/*
 * Takes damage off an aircraft's health and, at zero or below, runs its death from the kill event
 * to the delayed destruction. The two free helpers each carry out one step of that death.
 */
#include "game/combat/PlaneScript.h"

#include "engine/core/Engine.h"
#include "game/content/Effects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/combat/CombatEvents.h"
#include "game/combat/CopyPool.h"
#include "game/gameplay/GameManager.h"

namespace game {

void disableTargetCollider(eng::GameObject& go) {
  if (auto* capsule = go.getComponent<eng::CapsuleCollider>())
    capsule->setEnabled(false);
  else if (auto* box = go.getComponent<eng::BoxCollider>())
    box->setEnabled(false);
}

void spawnBlast(const eng::Ref<eng::GameObject>& blast, const eng::Transform& at) {
  eng::GameObject* b = blast.get();
  if (!b) return;
  CopyPool::takeFor(2.0f, *b, at.position(), at.rotation());
}

void PlaneScript::ReduceEnemyHealth(float damage) {
  enemyHealth -= damage;
  if (eng::Slider* s = healthSlider.get()) s->setValue(enemyHealth);
  if (enemyHealth > 0.0f) return;
  // Read before dead_ is set, so the kill event and the fire belong to the first lethal hit only.
  // With 10 health, two hits of 6 leave 4 and then -2, and the second one raises the kill.
  const bool firstDeath = !dead_;
  if (firstDeath) CombatEvents::current().raise({.kind = CombatEventKind::Kill, .where = transform().position(), .amount = damage});
  dead_ = true;
  if (eng::GameObject* canvas = mainCanvas.get()) canvas->setActive(false);
  disableTargetCollider(gameObject());
  transform().setParent(nullptr, true);
  if (GameManager* gm = GameManager::instance.get()) gm->updateSubObjective();
  spawnBlast(blast, transform());
  if (firstDeath) effects::killEffect(gameObject());  // one fire per wreck, however often it is hit after
  eng::engine().destroy(gameObject(), 3.0f);
}

}  // namespace game
