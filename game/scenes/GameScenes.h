// Every scene of the game, registered in build-index order.
#pragma once

namespace eng {
class Engine;
}

namespace game {
void registerGameScenes(eng::Engine& engine);
}
