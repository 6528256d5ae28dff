// A trap: the first time the player touches it, it blows up, the player's body
// vanishes and the mission is lost 0.75 seconds later, whatever health is left.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class HitScript : public eng::Script<HitScript> {
 public:
  void start() override;
  void onCollisionEnter(const eng::Collision& contact) override;
  void onTriggerEnter(eng::Collider& other) override;

  eng::Ref<eng::GameObject> blast;  // explosion template

 private:
  void spring(eng::GameObject& touched);
  eng::Routine LoseAfterBlast();

  bool once = false;  // armed when the trap starts
};

}  // namespace game
