// A small physics yard for trying the engine's physics, animation and
// particles headless: a capsule walking a circle by root motion over planks,
// a car driving a loop by its vehicle controller, and missiles flying at a
// wall and bursting on it. Markers "WalkerMoved", "CarMoved" and "MissilesHit"
// show once each part has done its work.
#pragma once

#include "engine/core/Scene.h"

namespace game {
eng::BuildSteps buildPhysicsDemoScene(eng::Scene& scene);
}
