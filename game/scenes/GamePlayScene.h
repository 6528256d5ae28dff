// The gameplay scene: the manager object (GameManager, Timer, UIManager1), the
// HUD with every dialog of a mission, the ten objective groups of
// data/missions.json with their start points and trigger zones, the two
// player bodies, the mini-map and the host bridge's two ends.
#pragma once

#include "engine/core/Scene.h"

namespace game {
eng::BuildSteps buildGamePlayScene(eng::Scene& scene);
}
