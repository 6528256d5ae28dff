// The damped chase camera of the plane: stays behind (or in front of) its
// target, turns to look at it, and stops just short of the first obstacle on
// layer 0 between the target and where it wants to be (or where it is).
#pragma once

#include "engine/core/Component.h"
#include "game/cameras/CamStats.h"

namespace game {

class CameraSmoothFollow : public eng::Script<CameraSmoothFollow> {
 public:
  void start() override;
  void fixedUpdate() override;

  eng::Ref<eng::Transform> target;  // must carry a CamStats
  float distance = 3.0f;
  float height = 3.0f;
  float damping = 5.0f;
  bool smoothRotation = true;
  bool followBehind = true;
  float rotationDamping = 10.0f;
  float obstacleRadius = 0.3f;  // how far the lens keeps from an obstacle's surface

 private:
  eng::Ref<CamStats> followStats;
};

}  // namespace game
