// The splash screen: the game's title for 12 s, then "Sample".
#pragma once

#include "engine/core/Scene.h"

namespace game {
eng::BuildSteps buildSplashScene(eng::Scene& scene);
}
