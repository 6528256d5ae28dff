// The animator controllers of the game's animated models, built from
// procedural clips that pose the models' named parts (see Models.h).
//
// Robot: "Grounded" (idle / walk / run blended by "Forward", root motion,
// "LeftFoot"/"RightFoot" events at each footfall), "Airborne" (while
// "OnGround" is false), "Stomp" (trigger; calls "StompHit" at the impact),
// "Dead" (trigger). Parameters also hold "Turn", "Jump", "JumpLeg", "Aim" and
// "Shoot", which the robot's code sets; its arms and upper body are posed by
// code in shooting mode.
// Soldier: "Idle", "Shoot" (while the bool "Shoot" is set), "Dead" (trigger).
#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimationClip.h"

namespace game::animations {

// A new, empty clip of the game's models (keys are added by the caller).
std::shared_ptr<eng::AnimationClip> newClip(const char* name, float length, bool loop);

std::shared_ptr<const eng::AnimatorController> robot();
std::shared_ptr<const eng::AnimatorController> soldier();
// The plane change's effect: "Forward" (the default state), and "Reverse"
// on the trigger "Rev".
std::shared_ptr<const eng::AnimatorController> transformer();
// The cargo plane's gear, on the bools "GearUp" and "GearDown"; and its
// clip "RampDoorsOpen", which opens the rear doors played forwards.
std::shared_ptr<const eng::AnimatorController> cargoPlaneGear();
eng::ClipRef rampDoorsOpen();

// Root-motion speeds of the robot's locomotion, metres per second.
inline constexpr float kRobotWalkSpeed = 1.8f;
inline constexpr float kRobotRunSpeed = 4.5f;

}  // namespace game::animations
