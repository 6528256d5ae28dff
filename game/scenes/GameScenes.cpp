#include "game/scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "game/devscenes/DevTestScene.h"
#include "game/scenes/GamePlayScene.h"
#include "game/devscenes/PhysicsDemoScene.h"
#include "game/devscenes/RobotYardScene.h"
#include "game/devscenes/ShowcaseScene.h"
#include "game/gameplay/SceneNames.h"
#include "game/scenes/FreeKillModeScene.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SampleScene.h"
#include "game/scenes/SplashScene.h"

namespace game {

// The screens in front of the missions come first: the game starts at index
// 0, the splash, and the timed switch of "Sample" loads index 1, the main menu.
void registerFrontEndScenes(eng::Engine& engine) {
  engine.registerScene(scenes::kSplash, buildSplashScene);
  engine.registerScene(scenes::kMainMenu, buildMainMenuScene);
  engine.registerScene(scenes::kSample, buildSampleScene);
  engine.registerScene(scenes::kLevelSelection, buildLevelSelectionScene);
}

void registerGameScenes(eng::Engine& engine) {
  registerFrontEndScenes(engine);
  // Build order matters: a timed switch loads index 1.
  engine.registerScene(scenes::kGamePlay, buildGamePlayScene);
  engine.registerScene(scenes::kDevTest, buildDevTestScene);
  engine.registerScene(scenes::kShowcase, buildShowcaseScene);
  engine.registerScene(scenes::kPhysicsDemo, buildPhysicsDemoScene);
  engine.registerScene(scenes::kRobotYard, buildRobotYardScene);
  // Free kill, left from the gameplay scene's pause and lose dialogs.
  engine.registerScene(scenes::kFreeKillMode, buildFreeKillModeScene);
}

}  // namespace game
