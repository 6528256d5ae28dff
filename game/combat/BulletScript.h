// On a player's bullet stream: each particle hit moves the stream's single
// impact effect to the hit point and replays it. Hits deal no damage: the
// guns' damage is their hit-scan ray's.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/ParticleStream.h"

namespace game {

class BulletScript : public eng::Script<BulletScript> {
 public:
  void start() override;
  void onParticleCollision(eng::GameObject& other) override;

  float damage = 0.0f;  // written from the gun level
  eng::Ref<eng::GameObject> hitEffect;

 private:
  eng::Ref<eng::ParticleStream> part;
  std::vector<eng::ParticleCollisionEvent> collisionEvents;  // reused for every hit
};

}  // namespace game
