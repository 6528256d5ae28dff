// The showcase: every model of the game on and around the airfield, with
// particles, world-space health bars and a full HUD (stick, hold buttons,
// sliders, texts, a dialog), for looking at the look of the game.
#pragma once

#include "engine/core/Scene.h"

namespace game {
eng::BuildSteps buildShowcaseScene(eng::Scene& scene);
}
