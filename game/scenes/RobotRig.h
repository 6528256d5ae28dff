// Builds the player's robot body for a gameplay scene: the robot model (child
// 0) and the plane model (child 1, hidden) under a body with its rigid body,
// capsule, animator, sound, character controller and PlayerController; the
// camera rig (smooth-follow camera, look component, shake, chase camera, and
// on a boom the rendering camera, which the controller holds as `cam`); the
// gun, its streams and the bazooka; and the robot's on-screen controls on the
// HUD.
#pragma once

#include "engine/core/Engine.h"

namespace game {

class PlayerController;

struct RobotRig {
  eng::GameObject* body = nullptr;
  eng::GameObject* rig = nullptr;
  eng::GameObject* camera = nullptr;
  PlayerController* controller = nullptr;
};

// `body` is the scene's robot body object; `hud` the screen canvas object;
// `missileButton`, when given, becomes the robot's missile control.
RobotRig buildRobotRig(eng::GameObject& body, eng::GameObject& hud, eng::GameObject* missileButton = nullptr);

}  // namespace game
