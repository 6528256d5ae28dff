// A small scene for exercising the command line and scenario files: a button
// that adds a coin and saves, a marker that shows while "FireBullets" is held,
// and a panel that a drag reveals.
#pragma once

#include "engine/core/Scene.h"

namespace game {
eng::BuildSteps buildDevTestScene(eng::Scene& scene);
}
