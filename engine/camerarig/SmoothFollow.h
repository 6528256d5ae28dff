// The smooth-follow camera: keeps its object `distance` behind and `height`
// above a target, easing its heading toward the target's heading and its
// height toward the target's height plus `height`, looking at the target.
// Where a collider on `obstacleMask` stands between the target and that place,
// the camera comes in along the line to just before it (`obstacleRadius`
// clear), and eases on from where it would have been, so it goes back out as
// soon as the way is free. Runs after the frame's other work; switched by its
// enabled flag.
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
  int obstacleMask = 0;          // layers the camera keeps out of; 0: none
  float obstacleRadius = 0.3f;   // the lens's clearance from them

  void lateUpdate() override;
  // Places the camera at the wanted pose at once (a cut, not a chase).
  void snap();
  // Whether the last placement was pulled in by an obstacle.
  bool pulledIn() const { return pulledIn_; }

 private:
  void place(const Transform& t, float heading, float y);
  Vec3 free_{0.0f};    // where the camera would stand with nothing in the way
  Vec3 placed_{0.0f};  // where it was put instead
  bool pulledIn_ = false;
};

}  // namespace eng
