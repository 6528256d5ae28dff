/*
 * Starts a routine that waits the configured seconds, then loads the configured scene.
 */
#include "game/ui/StartNextScene.h"

#include "engine/core/Engine.h"

namespace game {

void StartNextScene::start() { startRoutine(Wait()); }

eng::Routine StartNextScene::Wait() {
  co_await eng::waitSeconds(mPlaySceneInSeconds);
  eng::engine().loadScene(mNextScene);
}

}  // namespace game
