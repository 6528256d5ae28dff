#include "game/host/UIManager.h"

#include "engine/core/Engine.h"

namespace game {

void UIManager::openSampleScene() { eng::engine().loadScene("sample"); }

}  // namespace game
