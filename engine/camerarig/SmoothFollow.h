// The smooth-follow camera: keeps its object `distance` behind and `height`
// above a target, easing its heading toward the target's heading and its
// height toward the target's height plus `height`, looking at the target.
// Runs after the frame's other work; switched by its enabled flag.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class SmoothFollow : public Script<SmoothFollow> {
 public:
  Ref<Transform> target;
  float distance = 10.0f;
  float height = 5.0f;
  float rotationDamping = 3.0f;  // per second; 0 holds the heading
  float heightDamping = 2.0f;    // per second; 0 holds the height

  void lateUpdate() override;
  // Places the camera at the wanted pose at once (a cut, not a chase).
  void snap();
};

}  // namespace eng
