/*
 * Every hit is subtracted from the health, but the `dead` flag lets the blast, the clip and the
 * delayed removal start just once.
 */
#include "game/player/CarDamage.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Engine.h"

namespace game {

void CarDamage::ReduceCarHealth(float damage) {
  health -= damage;
  if (health > 0.0f || dead) return;
  dead = true;
  eng::Engine& e = eng::engine();
  if (eng::GameObject* b = blast.get()) {
    eng::GameObject& copy = e.instantiate(*b, transform().position(), transform().rotation());
    e.destroy(copy, 2.0f);
  }
  if (auto* clips = gameObject().getComponent<eng::ClipAnimation>()) clips->play();
  e.destroy(gameObject(), 3.0f);
}

// Answers only for the object that carries this component; for another it returns nullopt, which
// is not the same as zero health.
std::optional<float> CarDamage::probeHealth(const eng::GameObject& object) const {
  if (&object == &gameObject()) return health;
  return std::nullopt;
}

}  // namespace game
