// An enemy aircraft as a target: health, health bar and death. Something else
// flies it. Every hit at or below zero health runs the death steps again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/HealthHolder.h"
#include "engine/ui/Slider.h"

namespace game {

class PlaneScript : public eng::Script<PlaneScript>, public eng::HealthHolder {
 public:
  void ReduceEnemyHealth(float damage);
  std::optional<float> probeHealth(const eng::GameObject& object) const override {
    return &object == &gameObject() ? std::optional<float>(enemyHealth) : std::nullopt;
  }

  // Once its health has run out (the death steps may run again; the kill is told once).
  bool isDead() const { return dead_; }

  float enemyHealth = 0.0f;
  eng::Ref<eng::GameObject> mainCanvas;
  eng::Ref<eng::Slider> healthSlider;
  eng::Ref<eng::GameObject> blast;  // explosion template

 private:
  bool dead_ = false;
};

// Switches off a dead target's collider: its capsule, failing that its box.
void disableTargetCollider(eng::GameObject& go);
// A copy of `blast` at the pose of `at`, gone 2 seconds later.
void spawnBlast(const eng::Ref<eng::GameObject>& blast, const eng::Transform& at);

}  // namespace game
