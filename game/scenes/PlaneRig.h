// Builds the robot body's flying side: PlaneController (off until the robot
// changes into the plane), the plane model's banking pivot and its two gun
// streams, the plane's missile, the transformation effect shown during a
// change, the chase camera's target, the plane button among the robot's
// controls and the plane's own on-screen controls (stick, throttle slider,
// fire, missiles, the robot button), and their desktop keys.
#pragma once

namespace eng {
class GameObject;
}

namespace game {

class PlaneController;
struct RobotRig;

PlaneController& buildPlaneRig(const RobotRig& robot, eng::GameObject& hud);

}  // namespace game
