// Every scene of the game, registered in build-index order.
#pragma once

namespace eng {
class Engine;
}

namespace game {
void registerGameScenes(eng::Engine& engine);
// The splash, "Sample", the main menu and the mission select, at build
// indices 0 to 3 of an engine that has no scene yet.
void registerFrontEndScenes(eng::Engine& engine);
}
