/*
 * Answers particle hits by fetching the stream's contact points and moving one shared effect to
 * the first, so several contacts reported together show as one impact.
 */
#include "game/combat/BulletScript.h"

namespace game {

void BulletScript::start() {
  part = gameObject().getComponent<eng::ParticleStream>();
  collisionEvents.clear();
  collisionEvents.reserve(16);
}

void BulletScript::onParticleCollision(eng::GameObject& other) {
  eng::ParticleStream* stream = part.get();
  // Zero contacts must leave here, as front() below needs a filled list.
  if (!stream || stream->getCollisionEvents(other, collisionEvents) == 0) return;
  eng::GameObject* effect = hitEffect.get();
  if (!effect) return;
  effect->transform().setPosition(collisionEvents.front().intersection);
  if (auto* fx = effect->getComponent<eng::ParticleStream>()) fx->restart();
}

}  // namespace game
