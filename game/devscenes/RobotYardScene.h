// A training yard for the robot on foot: flat ground, crates for cover and
// aim practice, and the robot with its HUD controls. Used to try walking and
// shooting mode without a mission.
#pragma once

#include "engine/core/Scene.h"

namespace game {
eng::BuildSteps buildRobotYardScene(eng::Scene& scene);
}
