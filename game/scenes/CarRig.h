// Builds the player's car for a gameplay scene: the car body (rigid body,
// hull, low-poly car model whose wheels the vehicle controller turns and
// steers, the engine and idle sounds, CarController's guns and launcher),
// the stand-alone transformation model of the change between robot and car,
// the vehicle camera on the robot's camera rig, and the two control groups
// on the HUD: the robot's (the car button) and the car's (driving stick,
// guns, missile, robot button), with their desktop keys. It wires the
// GameManager's car fields and the HUD's.
#pragma once

#include "engine/core/Engine.h"

namespace game {

class CarController;
class GameManager;
class UIManager1;
struct RobotRig;

struct CarRig {
  eng::GameObject* body = nullptr;
  CarController* controller = nullptr;
  eng::GameObject* carBtn = nullptr;         // robot controls: change into the car
  eng::GameObject* robotButton = nullptr;    // car controls: change back
  eng::GameObject* missileButton = nullptr;  // car controls, shown with the bazooka
  eng::GameObject* robotControls = nullptr;  // group
  eng::GameObject* carControls = nullptr;    // group
  eng::GameObject* morph = nullptr;          // the transformation model
};

// `carBody` is the scene's car body (inactive); `hud` the screen canvas
// object; `robot` the robot built by buildRobotRig on the same HUD.
CarRig buildCarRig(eng::GameObject& carBody, eng::GameObject& hud, const RobotRig& robot, GameManager& gm,
                   UIManager1& ui);

}  // namespace game
