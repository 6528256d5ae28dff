#include "game/scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "game/devscenes/DevTestScene.h"
#include "game/scenes/GamePlayScene.h"
#include "game/devscenes/PhysicsDemoScene.h"
#include "game/devscenes/RobotYardScene.h"
#include "game/devscenes/ShowcaseScene.h"

namespace game {

void registerGameScenes(eng::Engine& engine) {
  // Build order matters: a timed switch loads index 1.
  engine.registerScene("GamePlay", buildGamePlayScene);
  engine.registerScene("DevTest", buildDevTestScene);
  engine.registerScene("Showcase", buildShowcaseScene);
  engine.registerScene("PhysicsDemo", buildPhysicsDemoScene);
  engine.registerScene("RobotYard", buildRobotYardScene);
}

}  // namespace game
