// The main menu: play (to the mission select), quit.
#pragma once

#include "engine/core/Scene.h"

namespace game {
eng::BuildSteps buildMainMenuScene(eng::Scene& scene);
}
