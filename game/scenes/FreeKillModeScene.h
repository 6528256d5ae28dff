// "FreeKillMode": the gameplay scene's map, player and HUD without missions:
// waves of enemies around the player, a kill count and the best count.
#pragma once

#include "engine/core/Scene.h"

namespace game {
eng::BuildSteps buildFreeKillModeScene(eng::Scene& scene);
}
