// A missile: launched like a bullet; its first contact deals a missile's hit
// (game/combat/Damage.h) to what it touched, leaves an explosion and ends the
// missile.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class MissileMover : public eng::Script<MissileMover> {
 public:
  void start() override;
  void onCollisionEnter(const eng::Collision& contact) override;

  int32_t Lifetime = 0;  // seconds
  float Speed = 400.0f;
  float damage = 10.0f;
  eng::Ref<eng::GameObject> collisionEffect;  // explosion template

 private:
  bool spent_ = false;  // the first contact is the only one
};

}  // namespace game
