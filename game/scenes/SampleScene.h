// "Sample": the controls of the game over a slow flight across the map, then
// the timed switch to the main menu.
#pragma once

#include "engine/core/Scene.h"

namespace game {
eng::BuildSteps buildSampleScene(eng::Scene& scene);
}
