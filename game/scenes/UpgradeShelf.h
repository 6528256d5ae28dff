// The gameplay scene's upgrade shelf: gun and health levels with their
// marks, the bazooka with its lock, price and pop-up. It stands beside the
// pause and win dialogs while either is open.
#pragma once

#include "engine/core/Engine.h"

namespace game {

class UIManager1;

void buildUpgradeShelf(eng::GameObject& canvas, UIManager1& hud);

}  // namespace game
