// The camera after the player's death: the rig lets go of the body and of
// its follow and look components, backs off and rises to look down on where
// the player fell (the fallen robot, or the blast that took it), and stays
// out of scenery on the way. The robot's legs, the last thing a shoulder
// camera would see, are never in front of the lens.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DeathCam : public eng::Script<DeathCam> {
 public:
  // Turns the rig over to this view: `body`, when given, is followed as it
  // falls; else the view holds on `at`.
  void hold(const eng::Vec3& at, eng::Transform* body);
  void lateUpdate() override;

  float distance = 7.0f;   // back from the focus, along the way the camera looked
  float height = 5.0f;     // above it
  float damping = 2.5f;    // per second, position and turn
  float obstacleRadius = 0.3f;

  const eng::Vec3& focus() const { return focus_; }

 private:
  eng::Ref<eng::Transform> body_;
  eng::Vec3 focus_{0.0f};
  eng::Vec3 back_{0.0f, 0.0f, -1.0f};  // the level way from the focus to the camera
};

}  // namespace game
