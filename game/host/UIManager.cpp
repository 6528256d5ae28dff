/*
 * Asks the engine to load the sample scene by its registry name.
 */
#include "game/host/UIManager.h"

#include "engine/core/Engine.h"
#include "game/gameplay/SceneNames.h"

namespace game {

void UIManager::openSampleScene() { eng::engine().loadScene(scenes::kSample); }

}  // namespace game
