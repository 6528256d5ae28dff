// A short random shake of an object (the camera rig), started by weapons. The
// displacements add up frame to frame; whoever positions the rig undoes them.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ShakeObject : public eng::Script<ShakeObject> {
 public:
  // Starts a shake of radius `shakePower` for `shakeDuration` seconds,
  // replacing any shake under way.
  void ShakeCamera(float shakePower, float shakeDuration);
  void update() override;

  // The shake under way: seconds left (it runs while this is 0 or more) and
  // the radius of each frame's displacement.
  float timeLeft() const { return shakeTimer; }
  float radius() const { return shakeAmount; }

 private:
  float shakeTimer = 0.0f;   // seconds left; the shake runs while this is 0 or more
  float shakeAmount = 0.0f;  // radius of each frame's displacement
};

}  // namespace game
