// A lethal object: touching it deals the player more damage than any health
// level gives.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DestroyPlayer : public eng::Script<DestroyPlayer> {
 public:
  void onCollisionEnter(const eng::Collision& contact) override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void touch(eng::GameObject& touched);
};

}  // namespace game
