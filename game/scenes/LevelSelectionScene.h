// The mission select: ten mission buttons, back to the main menu.
#pragma once

#include "engine/core/Scene.h"

namespace game {
eng::BuildSteps buildLevelSelectionScene(eng::Scene& scene);
}
