// A plain bullet: launched by one forward impulse when it starts, gone at its
// first contact or when its lifetime ends. It never hurts anything. A pooled
// copy (CopyPool) goes back to its pool instead, and is launched again each
// time it is taken up.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class MoverBullet : public eng::Script<MoverBullet> {
 public:
  void onEnable() override;
  void start() override;
  void update() override;
  void onCollisionEnter(const eng::Collision& contact) override;
  // A bullet whose collider is a trigger (it strikes without a knock) ends
  // on the first solid thing it passes into; other trigger zones it flies through.
  void onTriggerEnter(eng::Collider& other) override;

  int32_t Lifetime = 0;  // seconds
  float Speed = 50.0f;
  float damage = 10.0f;
  eng::Ref<eng::GameObject> collisionEffect;

 private:
  void launch();
  void end();
  double launchedAt_ = 0.0;
  bool started_ = false;
};

// The launch both projectile kinds share: destruction after `lifetime`
// seconds and one impulse of `speed` along the object's forward direction.
void launchProjectile(eng::Behaviour& projectile, int32_t lifetime, float speed);

}  // namespace game
