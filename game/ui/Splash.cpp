/*
 * Starts a routine that waits kSeconds, then asks the engine for the sample scene.
 */
#include "game/ui/Splash.h"

#include "engine/core/Engine.h"
#include "game/gameplay/SceneNames.h"

namespace game {

void Splash::start() { startRoutine(Wait()); }

eng::Routine Splash::Wait() {
  co_await eng::waitSeconds(kSeconds);
  eng::engine().loadScene(scenes::kSample);
}

}  // namespace game
