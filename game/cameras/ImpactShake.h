// A jolt of the camera by something that happens near it (an enemy blowing
// up): the object (the rig's boom, under the rig the follow camera places)
// is thrown about its rest place with a strength that dies away, and is back
// at rest when the jolt is over. A new jolt weaker than the one under way
// does not cut it short. The wobble is a fixed pattern, so it draws on no
// random numbers of the run.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ImpactShake : public eng::Script<ImpactShake> {
 public:
  void kick(float amplitude, float seconds);
  void update() override;

  bool shaking() const { return left_ > 0.0f; }
  float amplitude() const { return amplitude_; }

 private:
  float amplitude_ = 0.0f;
  float seconds_ = 0.0f;
  float left_ = 0.0f;
  float phase_ = 0.0f;
};

}  // namespace game
