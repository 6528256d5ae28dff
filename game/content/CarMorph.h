// The stand-alone model of the change between robot and car: the robot model
// and the car model under one animated root, which folds the robot down into
// the car ("Car" trigger) or unfolds the car back into the robot ("Robot"
// trigger), with the blue rings of the change around them.
//
// Parts: the root carries the Animator; "MorphRobot" (robot model),
// "MorphCar" (car model: where the car stands at the end of the fold), "MorphRings" (the
// rings), "carCam" (the point the camera looks at while the car forms).
// States: "RobotShape" (default), "ToCar" (kToCarSeconds), "CarShape",
// "ToRobot" (kToRobotSeconds).
#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"

namespace game::content {

inline constexpr float kToCarSeconds = 0.87f;
inline constexpr float kToRobotSeconds = 1.5f;

std::shared_ptr<const eng::AnimatorController> carMorphAnimations();
// Makes the model, inactive, under `parent` (or as a root).
eng::GameObject& carMorph(const std::string& name, eng::Transform* parent = nullptr);

}  // namespace game::content
