// Health of a vehicle object: hits lower it, and the first time it reaches
// zero the vehicle blows up (an explosion copy, its wreck clip) and is
// removed 3 seconds later. Later hits only lower the number.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/HealthHolder.h"

namespace game {

class CarDamage : public eng::Script<CarDamage>, public eng::HealthHolder {
 public:
  float health = 20.0f;
  eng::Ref<eng::GameObject> blast;  // explosion template

  void ReduceCarHealth(float damage);
  bool isDead() const { return dead; }
  std::optional<float> probeHealth(const eng::GameObject& object) const override;

 private:
  bool dead = false;
};

}  // namespace game
