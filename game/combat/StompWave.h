// The robot's stomp wave: the moment it goes off (its object is switched on
// by the stomp's impact), every enemy gun within `reach` metres of it takes
// `damage` through the hit rule, and is thrown back: a soldier slides
// `knockback` metres away from the robot over a quarter second, stopping at
// scenery; a vehicle or turret takes an impulse. Reach, damage and knock are
// set on the wave in the scene.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class StompWave : public eng::Script<StompWave> {
 public:
  void onEnable() override;
  void update() override;

  float reach = 6.0f;       // metres, on the ground, from the wave's centre
  float damage = 25.0f;     // per enemy gun in reach
  float knockback = 2.5f;   // metres a soldier is thrown; a vehicle gets the same in metres per second
  float slideSeconds = 0.25f;

  // Enemies the last wave reached, for the tests and the HUD.
  int lastReached() const { return reached_; }

 private:
  struct Slide {
    eng::Ref<eng::Transform> who;
    eng::Vec3 step;  // per second
    float left;
  };
  std::vector<Slide> slides_;
  int reached_ = 0;
};

}  // namespace game
