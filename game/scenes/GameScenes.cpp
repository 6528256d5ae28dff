#include "game/scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "game/devscenes/DevTestScene.h"
#include "game/scenes/GamePlayScene.h"
#include "game/devscenes/PhysicsDemoScene.h"
#include "game/devscenes/RobotYardScene.h"
#include "game/devscenes/ShowcaseScene.h"
#include "game/gameplay/SceneNames.h"

namespace game {

void registerGameScenes(eng::Engine& engine) {
  // Build order matters: a timed switch loads index 1.
  engine.registerScene(scenes::kGamePlay, buildGamePlayScene);
  engine.registerScene(scenes::kDevTest, buildDevTestScene);
  engine.registerScene(scenes::kShowcase, buildShowcaseScene);
  engine.registerScene(scenes::kPhysicsDemo, buildPhysicsDemoScene);
  engine.registerScene(scenes::kRobotYard, buildRobotYardScene);
}

}  // namespace game
