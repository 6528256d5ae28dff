// The car's follow camera: stays `distance` behind and `height` above its
// player car, swinging round behind the way the car is going, and looks at a
// point `lookHeight` above it. Switched by its enabled flag; the target may
// change at any time (the camera glides to the new one).
#pragma once

#include "engine/core/Component.h"

namespace eng {

class VehicleCamera : public Script<VehicleCamera> {
 public:
  Ref<Transform> playerCar;
  float distance = 7.0f;
  float height = 2.5f;
  float lookHeight = 1.0f;
  float followDamping = 6.0f;    // per second, position
  float rotationDamping = 4.0f;  // per second, heading
  // Above this speed (m/s) the camera swings behind the travel direction, so
  // reversing does not spin it round.
  float velocityHeadingSpeed = 3.0f;
  // Layers the camera keeps out of (0: none): with one in the way it comes in
  // to just before it, `obstacleRadius` clear, and eases on from where it
  // would have been.
  int obstacleMask = 0;
  float obstacleRadius = 0.3f;

  void lateUpdate() override;

 private:
  float heading_ = 0.0f;
  bool placed_ = false;
  Vec3 free_{0.0f}, at_{0.0f};  // the unobstructed place and the one taken
  bool pulledIn_ = false;
};

}  // namespace eng
