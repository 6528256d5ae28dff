#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/SceneNames.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/MainMenu.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;
using Events = std::vector<std::string>;

// Loads a scene at once and runs a frame of no time, so that it has started.
void enter(GamePlayHarness& h, const char* scene) {
  h.engine().loadScene(scene);
  h.engine().flushSceneLoad();
  h.engine().frame(0.0f);
}

std::string activeScene(GamePlayHarness& h) { return h.engine().activeScene()->name(); }

LevelSelection& selection(GamePlayHarness& h) {
  return *h.obj("LevelSelectionManager")->getComponent<LevelSelection>();
}

// Runs frames until the active scene is `scene`, at most `frames`.
bool runUntilScene(GamePlayHarness& h, const std::string& scene, int frames = 400) {
  for (int i = 0; i < frames && activeScene(h) != scene; ++i) h.engine().frame(1.0f / 60.0f);
  return activeScene(h) == scene;
}

TEST(FrontEnd, TheBuildOrderPutsTheSplashFirstAndTheMainMenuAtIndexOne) {
  GamePlayHarness h;
  h.engine().loadScene(0);
  h.engine().flushSceneLoad();
  EXPECT_EQ(activeScene(h), scenes::kSplash);
  h.engine().loadScene(1);
  h.engine().flushSceneLoad();
  EXPECT_EQ(activeScene(h), scenes::kMainMenu);
}

// The splash waits 12 s whatever the player does, "Sample" 6 s more.
TEST(FrontEnd, SplashAndSampleMoveOnByThemselves) {
  GamePlayHarness h;
  enter(h, scenes::kSplash);
  h.engine().input().pressKey(inputs::kKeyEscape);
  h.runTo(11.95, 0.05f);
  EXPECT_EQ(activeScene(h), scenes::kSplash);
  h.runTo(12.1, 0.05f);
  EXPECT_EQ(activeScene(h), scenes::kSample);
  EXPECT_TRUE(h.active("ControlsPanel"));
  h.runTo(17.95, 0.05f);
  EXPECT_EQ(activeScene(h), scenes::kSample);
  h.runTo(18.2, 0.05f);
  EXPECT_EQ(activeScene(h), scenes::kMainMenu);
}

TEST(FrontEnd, UnlockedMissionsAreSelectableAndTheRestLocked) {
  struct Case {
    int saved, selectable;
  };
  for (const Case c : {Case{0, 1}, Case{4, 4}, Case{10, 10}}) {
    SCOPED_TRACE(c.saved);
    GamePlayHarness h({{keys::kUnlockLevels, c.saved}});
    enter(h, scenes::kLevelSelection);
    EXPECT_EQ(eng::Prefs::getInt(keys::kUnlockLevels), c.selectable);
    EXPECT_EQ(selection(h).unlockLevels(), c.selectable);
    for (int n = 1; n <= 10; ++n) {
      const std::string name = "SelectLevel" + std::to_string(n);
      const eng::Button* b = h.obj(name)->getComponent<eng::Button>();
      EXPECT_EQ(b->interactable(), n <= c.selectable) << name;
      EXPECT_EQ(h.active("Lock" + std::to_string(n)), n > c.selectable) << name;
    }
    // A locked mission's button does nothing.
    if (c.selectable < 10) {
      h.obj("SelectLevel10")->getComponent<eng::Button>()->press();
      EXPECT_FALSE(h.active("LoadingDailog"));
    }
  }
}

TEST(FrontEnd, AMissionButtonStoresTheMissionAndLoadsTheGameplayScene) {
  GamePlayHarness h({{keys::kUnlockLevels, 4}});
  enter(h, scenes::kLevelSelection);
  h.obj("SelectLevel4")->getComponent<eng::Button>()->press();
  EXPECT_EQ(eng::Prefs::getInt(keys::kActiveLevel), 3);
  EXPECT_TRUE(h.active("LoadingDailog"));
  EXPECT_EQ(GamePlayHarness::events().back(), "ClickSelectLevel4");
  // The bar shows the build's progress on the way.
  std::vector<float> fills;
  eng::Ref<eng::Image> bar = selection(h).loadingBar;
  while (bar) {
    fills.push_back(bar->fillAmount());
    h.engine().frame(1.0f / 60.0f);
  }
  EXPECT_EQ(activeScene(h), scenes::kGamePlay);
  EXPECT_TRUE(h.active("Mission4"));
  bool between = false;
  for (float f : fills) between = between || (f > 0.0f && f < 0.9f);
  EXPECT_TRUE(between) << "the bar moved with the build, not in one jump";
}

// The load is held at 0.9 until the activation step lets it in, and that step
// runs once however many frames the progress reads 0.9.
TEST(FrontEnd, TheActivationStepRunsOnce) {
  GamePlayHarness h;
  enter(h, scenes::kLevelSelection);
  LevelSelection& sel = selection(h);
  sel.SelectLevel(1);
  std::shared_ptr<eng::AsyncLoad> load = sel.asyncLevelLoad;
  ASSERT_TRUE(load);
  EXPECT_FALSE(load->allowSceneActivation);
  // Hold the scene back again after the step, as a slow device would.
  int frames = 0;
  while (sel.activations() == 0 && frames++ < 200) h.engine().frame(1.0f / 60.0f);
  ASSERT_EQ(sel.activations(), 1);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_TRUE(load->allowSceneActivation);
  load->allowSceneActivation = false;
  for (int i = 0; i < 20; ++i) h.engine().frame(1.0f / 60.0f);
  EXPECT_EQ(sel.activations(), 1);
  EXPECT_EQ(activeScene(h), scenes::kLevelSelection);
  load->allowSceneActivation = true;
  EXPECT_TRUE(runUntilScene(h, scenes::kGamePlay));
}

TEST(FrontEnd, BackEscapeAndTheBackKeyReturnToTheMainMenu) {
  for (const char* way : {"button", inputs::kKeyEscape, inputs::kKeyBack}) {
    SCOPED_TRACE(way);
    GamePlayHarness h;
    enter(h, scenes::kLevelSelection);
    if (std::string(way) == "button")
      h.obj("BackButton")->getComponent<eng::Button>()->press();
    else
      h.engine().input().pressKey(way);
    EXPECT_TRUE(runUntilScene(h, scenes::kMainMenu));
    EXPECT_EQ(GamePlayHarness::count("ReturnBtn"), 1);
    EXPECT_EQ(GamePlayHarness::events().back(), "LoadMainMenu");
  }
}

// From the main menu to the first mission, the host hears every step in order.
TEST(FrontEnd, TheHostHearsTheWayIntoAMissionInOrder) {
  GamePlayHarness h({{keys::kStoryBox, 1}});
  enter(h, scenes::kMainMenu);
  EXPECT_TRUE(h.engine().app.neverSleep);
  h.obj("PlayButton")->getComponent<eng::Button>()->press();
  EXPECT_TRUE(h.active("LoadingDailog"));
  ASSERT_TRUE(runUntilScene(h, scenes::kLevelSelection));
  h.engine().frame(0.0f);
  h.obj("SelectLevel1")->getComponent<eng::Button>()->press();
  ASSERT_TRUE(runUntilScene(h, scenes::kGamePlay));
  h.engine().frame(0.0f);
  EXPECT_EQ(GamePlayHarness::events(), (Events{"LoadMainMenu", "ClickPlayButton", "LoadLevelSelection",
                                               "ClickSelectLevel1", "OpenShowInstruction", "LoadUIManager1"}));
}

// The gameplay scene's main-menu buttons reach the main menu, from the pause,
// win and lose dialogs.
TEST(FrontEnd, TheGameplaySceneReachesTheMainMenu) {
  for (const char* button : {"MainMenu", "WinMainMenu", "LoseMainMenu"}) {
    SCOPED_TRACE(button);
    GamePlayHarness h({{keys::kStoryBox, 1}});
    h.load();
    h.hud().HelpOK();
    const std::string b = button;
    if (b == "MainMenu") h.hud().PauseGame();
    else h.hud().GameOverUI(b == "WinMainMenu");
    ASSERT_TRUE(h.active(button));
    h.obj(button)->getComponent<eng::Button>()->press();
    EXPECT_TRUE(runUntilScene(h, scenes::kMainMenu));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
  }
}

// Every button of the menus leads somewhere: pressed, it loads a scene that
// exists or ends the game, and never leaves the loading panel up for nothing.
TEST(FrontEnd, EveryMenuButtonLeadsSomewhere) {
  for (const char* scene : {scenes::kMainMenu, scenes::kLevelSelection}) {
    std::vector<std::string> names;
    {
      GamePlayHarness h({{keys::kUnlockLevels, 10}});
      enter(h, scene);
      // The settings overlay stays in the scene: its buttons are tried in the settings tests.
      h.engine().forEachObject([&](const eng::GameObject& g) {
        // Buttons of the settings panel (and the controls screen in it)
        // are their own tests'.
        bool settings = g.name() == "SettingsButton";
        for (const eng::Transform* t = &g.transform(); t; t = t->parent())
          settings = settings || t->gameObject().name() == "SettingsCanvas";
        if (g.getComponent<eng::Button>() && g.activeInHierarchy() && !settings) names.push_back(g.name());
      });
    }
    EXPECT_GE(names.size(), 2u) << scene;
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(scene) + " " + name);
      GamePlayHarness h({{keys::kUnlockLevels, 10}, {keys::kStoryBox, 1}});
      enter(h, scene);
      h.obj(name)->getComponent<eng::Button>()->press();
      bool left = false;
      for (int i = 0; i < 400 && !left; ++i) {
        h.engine().frame(1.0f / 60.0f);
        left = h.engine().quitRequested || activeScene(h) != scene;
      }
      EXPECT_TRUE(left);
      EXPECT_FALSE(eng::Log::contains("No scene named", eng::LogLevel::Error));
    }
  }
}

// Keyboard and controller: Return or "Jump" (Space, a controller's A) plays
// from the menu; in the mission select a digit presses its mission's button
// (a locked one does nothing) and Return the highest unlocked mission.
TEST(FrontEnd, KeysWorkTheMenus) {
  {
    GamePlayHarness h;
    enter(h, scenes::kMainMenu);
    h.engine().input().pressKey(inputs::kKeyConfirmAlt);  // Space, like Return, presses the first focus
    h.engine().frame(1.0f / 60.0f);
    EXPECT_EQ(GamePlayHarness::count("ClickPlayButton"), 1);
    EXPECT_TRUE(runUntilScene(h, scenes::kLevelSelection));
  }
  struct Case {
    const char* key;
    int activeLevel;  // -1: nothing chosen
  };
  for (const Case c : {Case{"2", 1}, Case{"0", -1}, Case{"4", -1}, Case{inputs::kKeyConfirm, 2}}) {
    SCOPED_TRACE(c.key);
    GamePlayHarness h({{keys::kUnlockLevels, 3}, {keys::kActiveLevel, 7}});
    enter(h, scenes::kLevelSelection);
    h.engine().input().pressKey(c.key);
    h.engine().frame(1.0f / 60.0f);
    EXPECT_EQ(eng::Prefs::getInt(keys::kActiveLevel), c.activeLevel < 0 ? 7 : c.activeLevel);
    EXPECT_EQ(h.active("LoadingDailog"), c.activeLevel >= 0);
  }
}

}  // namespace
}  // namespace game
