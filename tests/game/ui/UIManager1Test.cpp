/*
 * Drives the HUD class UIManager1 through a headless play scene and checks what the player and the
 * host would notice: which dialogs and buttons are active, label texts, saved keys, the time scale
 * and the list of reported events. A test seeds the saved keys through the harness, brings the
 * scene up, calls the HUD's button methods directly or presses keys, then steps frames by hand so
 * that waits have exact lengths. Scenes come up in two ways: load() leaves the HUD already
 * started, while build() followed by a frame of length zero leaves a gap in which a test can alter
 * objects before the HUD starts. Prefs, the clock's scale and the log are reached through static
 * calls, so some tests clear or put them back themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/SceneNames.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;
using Events = std::vector<std::string>;

// With no story key saved, the HUD opens on the story and holds back its OK button for 1.5 s. The
// two runs bracket that moment: at 1.49 s the button is hidden, at 1.51 s it shows.
TEST(UIManager1Opening, FirstSceneShowsTheStoryThenTheTypedHelp) {
  GamePlayHarness h;
  h.load();
  EXPECT_TRUE(h.active("storyDailog"));
  EXPECT_FALSE(h.active("helpDailog"));
  EXPECT_EQ(h.label("coinsText").text, "0");
  h.run(1.49);
  EXPECT_FALSE(h.active("storyOkBtn"));
  h.run(0.02);
  EXPECT_TRUE(h.active("storyOkBtn"));
  EXPECT_EQ(GamePlayHarness::events(), (Events{"LoadUIManager1"}));

  h.hud().StoryOK();
  EXPECT_FALSE(h.active("storyDailog"));
  EXPECT_TRUE(h.active("helpDailog"));
  // StoryOK saves this key, the same one the other tests seed with 1 to go straight to the help
  // dialog.
  EXPECT_EQ(eng::Prefs::getInt(keys::kStoryBox), 1);
  EXPECT_TRUE(h.hud().typing());
  EXPECT_EQ(GamePlayHarness::events(), (Events{"LoadUIManager1", "OpenShowInstruction", "ClickStoryOK"}));
}

// The event order is the reverse of the first scene's: here the help dialog opens during the HUD's
// start, so its event comes before LoadUIManager1, whereas after a story it comes only with the OK
// press.
TEST(UIManager1Opening, LaterScenesOpenWithTheHelpDialog) {
  GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kCoins, 17}});
  h.load();
  EXPECT_FALSE(h.active("storyDailog"));
  EXPECT_TRUE(h.active("helpDailog"));
  EXPECT_EQ(h.label("coinsText").text, "17");
  EXPECT_EQ(GamePlayHarness::events(), (Events{"OpenShowInstruction", "LoadUIManager1"}));
}

// Character k is due 0.05 x k seconds after typing begins, and each is checked just before and
// just at its time. A wait that is one frame too long or too short therefore fails at the
// character where it happens.
TEST(UIManager1Typer, TypesOneCharacterEvery50msThenShowsOk) {
  constexpr float kDt = 0.025f;
  struct Case {
    std::string text;
    size_t characters;
  };
  // The count is in characters, not bytes: "Défends" is 7 characters but 8 bytes in UTF-8, and its
  // accented letter must appear whole in one step. The empty text skips the character loop and
  // tests the OK button's wait alone.
  for (const Case& c : {Case{"", 0}, Case{"Go", 2}, Case{"Fly north.", 10}, Case{"Défends", 7}}) {
    GamePlayHarness h({{keys::kStoryBox, 1}});
    h.build();
    // Text and label have to be set between build() and the first frame, because that frame starts
    // the HUD and with it the typing.
    h.obj("Mission1")->getComponent<LevelStats>()->levelInstructions = c.text;
    h.label("instructionBox").text = "> ";  // typing follows what the label held
    h.engine().frame(0.0f);
    SCOPED_TRACE(c.text);
    std::string expected = "> ";
    size_t at = 0;
    // Frames of 25 ms add up to the waits exactly, so nothing drifts.
    for (size_t k = 1; k <= c.characters; ++k) {
      // With 25 ms frames, 0.05 x k - 0.03 falls between two frames that both come before the
      // character's own. For k = 2 the target is 0.07 s, between 0.05 and 0.075, while the
      // character is due at 0.10.
      h.runTo(0.05 * k - 0.03, kDt);  // the frame before
      EXPECT_EQ(h.label("instructionBox").text, expected);
      h.runTo(0.05 * k, kDt);
      // A byte of 0xC0 or above leads a multi-byte UTF-8 character, taken here as two bytes long.
      // In "Défends" the offset goes 1, 3, 4 and so on, so the second check expects "Dé". A case
      // with three-byte characters would need a wider step.
      at += (static_cast<unsigned char>(c.text[at]) >= 0xC0) ? 2 : 1;
      expected = "> " + c.text.substr(0, at);
      EXPECT_EQ(h.label("instructionBox").text, expected);
    }
    // okBtn 0.05 x (n + 1) + 2 s after typing began.
    const double ok = 0.05 * (c.characters + 1) + 2.0;
    // For "Go" the button is due at 0.05 x 3 + 2 = 2.15 s and must still be hidden at 2.12 s. For
    // the empty text it is due at 2.05 s, so having nothing to type does not skip the wait.
    h.runTo(ok - 0.03, kDt);
    EXPECT_FALSE(h.active("okBtn"));
    h.runTo(ok, kDt);
    EXPECT_TRUE(h.active("okBtn"));
    EXPECT_EQ(h.label("instructionBox").text, "> " + c.text);
  }
}

TEST(UIManager1Typer, TheClickSoundsForEveryCharacterOnly) {
  for (const std::string text : {"", "Go north"}) {
    GamePlayHarness h({{keys::kStoryBox, 1}});
    h.build();
    h.obj("Mission1")->getComponent<LevelStats>()->levelInstructions = text;
    eng::AudioSource& click = *h.hud().instructionSound;
    // 500 samples at 1000 per second last half a second, far longer than the 50 ms between
    // characters, so a click that has started can still be seen playing when the frame ends.
    click.clip = std::make_shared<eng::AudioClip>(eng::AudioClip{"tick", 1000, std::vector<float>(500, 0.1f)});
    h.engine().frame(0.0f);
    SCOPED_TRACE(text);
    bool heard = false;
    // 80 frames of 25 ms make 2 s. The 8 characters of "Go north", the space included, are typed
    // by 0.4 s, which leaves ample time for the sound to stop.
    for (int i = 0; i < 80; ++i) {
      h.engine().frame(0.025f);
      heard = heard || click.isPlaying();
    }
    EXPECT_EQ(heard, !text.empty());
    EXPECT_FALSE(click.isPlaying());  // stopped after the last character
  }
}

TEST(UIManager1Typer, HelpOkWhileTypingStopsTypingAndStartsTheMission) {
  GamePlayHarness h({{keys::kStoryBox, 1}});
  h.load();
  eng::AudioSource& click = *h.hud().instructionSound;
  click.clip = std::make_shared<eng::AudioClip>(eng::AudioClip{"tick", 1000, std::vector<float>(500, 0.1f)});
  // Characters are due at 0.05 and 0.10 s and the third at 0.15 s, so HelpOK arrives with exactly
  // two typed.
  h.run(0.125);
  EXPECT_TRUE(click.isPlaying());
  h.hud().HelpOK();
  EXPECT_FALSE(click.isPlaying());
  const std::string typed = h.label("instructionBox").text;
  EXPECT_EQ(typed.size(), 2u);
  // Half a minute is well past the rest of the text and the OK button's 2 s wait, so a typing
  // routine that survived HelpOK would show up in the label or the button.
  h.run(30.0);
  EXPECT_EQ(h.label("instructionBox").text, typed);
  EXPECT_FALSE(h.active("okBtn"));
  EXPECT_FALSE(click.isPlaying());
  EXPECT_FALSE(h.active("helpDailog"));
  EXPECT_TRUE(h.active("RobotBody"));
  EXPECT_EQ(GamePlayHarness::events().back(), "ClickHelpOK");
}

// Pausing scales time down instead of stopping it, so typing creeps on during a pause. The label's
// length serves as the clock that shows how much game time has passed.
TEST(UIManager1Pause, PauseSlowsRoutinesAThousandfoldAndResumeRestoresThem) {
  GamePlayHarness h({{keys::kStoryBox, 1}});
  h.load();
  h.run(0.06);  // one character typed
  h.hud().PauseGame();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.001f);
  EXPECT_TRUE(h.active("pauseDailog"));
  h.run(30.0, 0.1f);  // 0.03 s of game time
  EXPECT_EQ(h.label("instructionBox").text.size(), 1u);
  h.run(30.0, 0.1f);  // the next character is due 50 s of real time after the first
  EXPECT_EQ(h.label("instructionBox").text.size(), 2u);
  h.hud().ResumeGame();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(h.active("pauseDailog"));
  // The minute of pause added only 0.06 s of game time to the first 0.06 s. Another 0.12 s at full
  // speed brings the total to about 0.24 s, past the fourth character's time at 0.20 s.
  h.run(0.12);
  EXPECT_GE(h.label("instructionBox").text.size(), 4u);
  // Only the last two events are compared, since loading the scene has already reported its own.
  const Events e = GamePlayHarness::events();
  EXPECT_EQ(Events(e.end() - 2, e.end()), (Events{"PauseGame", "ContinueGame"}));
}

TEST(UIManager1Pause, EscapeAndBackKeyPauseARunningMission) {
  GamePlayHarness h({{keys::kStoryBox, 1}});
  h.load();
  eng::input().pressKey(inputs::kKeyEscape);
  h.engine().frame(0.02f);
  h.engine().frame(0.02f);
  EXPECT_FALSE(h.hud().paused()) << "no pause before the mission runs";
  h.hud().HelpOK();
  auto press = [&](const char* key) {
    eng::input().pressKey(key);
    h.engine().frame(0.02f);
    h.engine().frame(0.02f);  // released
  };
  press(inputs::kKeyEscape);
  EXPECT_TRUE(h.hud().paused());
  press(inputs::kKeyEscape);
  EXPECT_FALSE(h.hud().paused());
  press(inputs::kKeyBack);
  EXPECT_TRUE(h.hud().paused());
  press(inputs::kKeyBack);
  EXPECT_FALSE(h.hud().paused()) << "the back key backs out of the pause dialog as Escape does";
  press(inputs::kKeyBack);
  EXPECT_TRUE(h.hud().paused());
  // Resuming first makes sure that the pause checked below comes from the lost focus and not from
  // the last key press. Getting the focus back must not resume the game by itself.
  h.hud().ResumeGame();
  eng::Application::setFocused(false);
  h.engine().frame(0.02f);
  eng::Application::setFocused(true);
  EXPECT_TRUE(h.hud().paused());
}

TEST(UIManager1Pause, PauseHoldsTheCarAndResumeGivesItBack) {
  GamePlayHarness h({{keys::kStoryBox, 1}});
  h.build();
  auto& drive = *h.obj("CarBody")->getComponent<eng::VehicleController>();  // the car's own
  // Switched off before the HUD starts, so that finding the controls on after the first frame
  // proves the HUD did it and not the car's default.
  drive.setControlsEnabled(false);
  h.engine().frame(0.0f);
  EXPECT_TRUE(drive.controlsEnabled());  // switched on when the HUD starts
  h.hud().PauseGame();
  EXPECT_FALSE(drive.controlsEnabled());
  h.hud().ResumeGame();
  EXPECT_TRUE(drive.controlsEnabled());
}

// The bazooka's price tag on the shelf: shown until it is owned, and gone in
// every later session once it is (not only in the session it was bought in).
TEST(UIManager1Shelf, AnOwnedBazookaShowsNoPriceTagInALaterSession) {
  // The third case is the one that matters: the bazooka is owned but the image key was left at 0,
  // and the tag must still be gone. Ownership alone decides.
  const struct {
    int activated, imageHidden;
    bool tagShown;
  } cases[] = {{0, 0, true}, {1, 1, false}, {1, 0, false}};
  for (const auto& c : cases) {
    GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kBazokaActivated, c.activated}, {keys::kBazokaImage, c.imageHidden}});
    h.load();
    EXPECT_EQ(h.obj("bazokaImage")->activeSelf(), c.tagShown) << c.activated << c.imageHidden;
  }
}

// A win moves the active level on by one, up to 10, and adds 5 coins, so the seeded 3 become 8.
// The unlock count rises only when the mission won was the highest one unlocked.
TEST(UIManager1Win, UnlockRule) {
  struct Case {
    int activeLevel, unlock, bazoka;
    int activeAfter, unlockAfter;
    bool bazookaDialog, nextHidden;
  };
  // Active levels count from 0 and unlocked missions from 1, so the highest unlocked mission is
  // the one where activeLevel + 1 equals unlock. With 2 and 3 the win gives 3 and 4; with 1 and 5
  // the unlock count stays at 5.
  const Case cases[] = {
      {0, 1, 0, 1, 2, false, false},   // the highest unlocked mission unlocks the next
      {1, 5, 0, 2, 5, false, false},   // an earlier mission unlocks nothing
      {2, 3, 0, 3, 4, false, false},
      {0, 5, 0, 1, 5, false, false},
      {3, 4, 0, 4, 5, true, false},    // the fourth mission announces the bazooka once
      {3, 4, 1, 4, 5, false, false},
      {9, 10, 1, 10, 10, false, true}, // the last mission: no next, nothing to unlock
      {10, 10, 1, 10, 10, false, true}, // a scene started after the last win played the last mission
  };
  for (const Case& c : cases) {
    GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kActiveLevel, c.activeLevel}, {keys::kUnlockLevels, c.unlock},
                       {keys::kBazoka, c.bazoka}, {keys::kCoins, 3}});
    h.load();
    h.hud().GameOverUI(true);
    // Packs both inputs into one number for the failure message: level 3 with 4 unlocked reads
    // 304. Two cases share that number and differ only in the bazooka key.
    SCOPED_TRACE(c.activeLevel * 100 + c.unlock);
    EXPECT_EQ(eng::Prefs::getInt(keys::kActiveLevel), c.activeAfter);
    EXPECT_EQ(eng::Prefs::getInt(keys::kUnlockLevels), c.unlockAfter);
    EXPECT_EQ(eng::Prefs::getInt(keys::kCoins), 8);
    // Showing the announcement also saves the key as 1, which is what keeps it from appearing on a
    // later win. In the other cases the key keeps its seeded value.
    EXPECT_EQ(eng::Prefs::getInt(keys::kBazoka), c.bazookaDialog ? 1 : c.bazoka);
    EXPECT_EQ(h.active("bazokaDailog"), c.bazookaDialog);
    EXPECT_TRUE(h.active("gameWinDailog"));
    EXPECT_EQ(h.active("nextBtn"), !c.nextHidden);
    EXPECT_EQ(h.label("coinsText").text, "8");  // the counter shows the saved balance, the credit included
    EXPECT_EQ(GamePlayHarness::events().back(), "OpenGameWin");
  }
}

TEST(UIManager1Sounds, SceneSoundsFallSilentOnPauseAndAtTheEnd) {
  GamePlayHarness h({{keys::kStoryBox, 1}});
  h.load();
  eng::AudioSource& engineHum = h.engine().create("Hum").addComponent<eng::AudioSource>();
  // The list is filled after the HUD has started, so this also relies on the HUD reading it at the
  // moment of pausing and not copying it at start.
  h.hud().stopAudios = {&engineHum};
  h.hud().PauseGame();
  EXPECT_FALSE(engineHum.enabled());
  h.hud().ResumeGame();
  EXPECT_TRUE(engineHum.enabled());
  h.hud().GameOverUI(false);
  EXPECT_FALSE(engineHum.enabled());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);  // the end does not stop the clock
}

TEST(UIManager1Lose, ChangesNoKeyButSaves) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "trimorph-lose-test";
  std::filesystem::remove_all(dir);
  GamePlayHarness h;
  // The store is opened on a real folder before the keys are set, so the keys belong to the store
  // that is later saved there.
  eng::Prefs::store().open(dir);
  eng::Prefs::setInt(keys::kStoryBox, 1);
  eng::Prefs::setInt(keys::kActiveLevel, 4);
  h.load();
  // Neither setting keys nor loading the scene has written the file, so its existence further down
  // can only come from the losing end.
  EXPECT_FALSE(std::filesystem::exists(dir / eng::ProgressStore::kFileName));
  h.hud().GameOverUI(false);
  EXPECT_TRUE(h.active("gameLoseDailog"));
  EXPECT_FALSE(h.active("gameWinDailog"));
  EXPECT_EQ(eng::Prefs::getInt(keys::kActiveLevel), 4);
  EXPECT_EQ(eng::Prefs::getInt(keys::kCoins), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / eng::ProgressStore::kFileName));
  EXPECT_EQ(GamePlayHarness::events().back(), "OpenGameLose");
  // The store is shared by the whole process, so it is replaced by a fresh one before its folder
  // is deleted. Otherwise later tests would go on using a store tied to that folder.
  eng::Prefs::store() = eng::ProgressStore();
  std::filesystem::remove_all(dir);
}

TEST(UIManager1Leave, SceneChangesShowTheLoadingBarAndLoad) {
  struct Case {
    void (UIManager1::*op)();
    std::string dialog, scene, event;
  };
  const Case cases[] = {
      {&UIManager1::RestartGame, "pauseDailog", scenes::kGamePlay, "RestartGame"},
      {&UIManager1::FreeKillRestart, "pauseDailog", scenes::kFreeKillMode, "ClickFreeKillRestart"},
      {&UIManager1::MainMenu, "pauseDailog", scenes::kMainMenu, "ClickMainMenu"},
      {&UIManager1::NextLevel, "gameWinDailog", scenes::kGamePlay, "ClickNextLevel"},
  };
  for (const Case& c : cases) {
    GamePlayHarness h({{keys::kStoryBox, 1}}, testing::SceneSet::WithoutFrontEnd);
    for (const char* other : {scenes::kMainMenu, scenes::kFreeKillMode})
      h.engine().registerScene(other, [](eng::Scene&) -> eng::BuildSteps {
        eng::engine().create("A");
        co_yield 0.5f;
        eng::engine().create("B");
      });
    h.load();
    // Pausing first puts the time scale at 0.001, so the check for 1 below shows that leaving the
    // scene restores the clock.
    h.hud().PauseGame();
    // Opened by hand because no mission was won here; NextLevel has to close the win dialog just
    // as the others close the pause dialog.
    h.obj(c.dialog)->setActive(true);
    (h.hud().*c.op)();
    SCOPED_TRACE(c.event);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(h.active(c.dialog));
    EXPECT_TRUE(h.active("LoadingDailog"));
    EXPECT_EQ(GamePlayHarness::events().back(), c.event);
    // The bar fills while the new scene is built, until the old scene goes.
    eng::Ref<eng::Image> bar = h.hud().loadingSlider;
    float lastFill = 0.0f;
    // The reference turns false once the old scene and its bar are destroyed, which ends the loop
    // with the last fill seen alive. The limit of 20 frames keeps a load that never finishes from
    // hanging the test.
    for (int i = 0; i < 20 && bar; ++i) {
      lastFill = bar->fillAmount();
      h.engine().frame(0.02f);
    }
    EXPECT_FALSE(bar);
    EXPECT_EQ(h.engine().activeScene()->name(), c.scene);
    EXPECT_GT(lastFill, 0.0f);
    EXPECT_FALSE(eng::Log::contains("Async not loaded!", eng::LogLevel::Info));
  }
}

TEST(UIManager1Leave, WithoutALoadingBarTheLoadGoesOnAndIsLogged) {
  GamePlayHarness h({{keys::kStoryBox, 1}});
  h.load();
  // Without a bar the HUD can only log that it has no progress to show; the load itself must not
  // depend on it.
  h.hud().loadingSlider = nullptr;
  h.hud().RestartGame();
  h.engine().frame(0.02f);
  EXPECT_TRUE(eng::Log::contains("Async not loaded!", eng::LogLevel::Info));
  for (int i = 0; i < 10; ++i) h.engine().frame(0.02f);
  EXPECT_TRUE(h.active("helpDailog")) << "the reloaded scene opens";
}

// Until the front end's scenes exist, a way out to them (a host message, a
// scenario's message) must not strand the player on the loading screen: it
// goes away, the engine logs the one error and the mission runs on.
TEST(UIManager1Leave, ALoadOfAMissingSceneGivesTheGameBack) {
  struct Case {
    void (UIManager1::*op)();
    const char* button;
    std::string event;
  };
  const Case cases[] = {
      {&UIManager1::MainMenu, "MainMenu", "ClickMainMenu"},
      {&UIManager1::FreeKillRestart, "FreeKillRestart", "ClickFreeKillRestart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    GamePlayHarness h({{keys::kStoryBox, 1}}, testing::SceneSet::WithoutFrontEnd);
    h.build();
    auto& drive = *h.obj("CarBody")->getComponent<eng::VehicleController>();  // the car's own
    eng::AudioSource& hum = h.engine().create("Hum").addComponent<eng::AudioSource>();
    h.hud().stopAudios = {&hum};
    h.engine().frame(0.0f);
    h.hud().HelpOK();
    h.run(0.5);
    h.hud().PauseGame();
    EXPECT_FALSE(h.active(c.button)) << "hidden while its scene does not exist";
    EXPECT_TRUE(h.active("ResumeGame"));
    EXPECT_TRUE(h.active("RestartGame"));
    // Clears what building and playing the scene may have logged, so the count below covers the
    // failed load alone.
    eng::Log::clear();
    (h.hud().*c.op)();
    h.engine().frame(0.02f);
    EXPECT_EQ(GamePlayHarness::events().back(), c.event) << "the host hears of the press as before";
    EXPECT_FALSE(h.active("LoadingDailog"));
    EXPECT_FALSE(h.active("pauseDailog"));
    EXPECT_FALSE(h.hud().paused());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_TRUE(drive.controlsEnabled());
    EXPECT_TRUE(hum.enabled());
    int errors = 0;
    // The comparison adds 1 for an error line and 0 for any other.
    for (const eng::LogLine& l : eng::Log::lines()) errors += l.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    // One second of play must take one second off the countdown. Were the clock still slowed by
    // the pause, it would lose only 0.001 s and fall outside the 0.05 tolerance.
    const float left = h.timer().remaining();
    h.run(1.0);
    EXPECT_NEAR(h.timer().remaining(), left - 1.0f, 0.05f) << "the countdown runs on";
    EXPECT_EQ(h.engine().activeScene()->name(), scenes::kGamePlay);
    h.hud().PauseGame();  // the pause button still works
    EXPECT_TRUE(h.active("pauseDailog"));
  }
}

// Unlike the pause dialog, which a failed load closes so that the mission can run on, an end
// dialog has to stay: the mission is over, and without the dialog the player would have no button
// left to press.
TEST(UIManager1Leave, AFailedLoadFromAnEndDialogLeavesTheDialogUp) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    GamePlayHarness h({{keys::kStoryBox, 1}}, testing::SceneSet::WithoutFrontEnd);
    h.load();
    h.hud().HelpOK();
    h.hud().GameOverUI(won);
    const char* dialog = won ? "gameWinDailog" : "gameLoseDailog";
    EXPECT_FALSE(h.active(won ? "WinMainMenu" : "LoseMainMenu"));
    EXPECT_TRUE(h.active(won ? "nextBtn" : "LoseRestartGame"));
    // Called directly although its button is hidden, as a message from the host would do.
    h.hud().MainMenu();
    h.engine().frame(0.02f);
    EXPECT_FALSE(h.active("LoadingDailog"));
    EXPECT_TRUE(h.active(dialog)) << "its other way out is still offered";
  }
}

TEST(UIManager1Leave, WaysOutShowAgainOnceTheirSceneExists) {
  GamePlayHarness h({{keys::kStoryBox, 1}}, testing::SceneSet::WithoutFrontEnd);
  h.load();
  h.hud().PauseGame();
  EXPECT_FALSE(h.active("MainMenu"));
  h.hud().ResumeGame();
  // An empty coroutine is enough, since the scene is only looked up and not loaded. Registering it
  // between two pauses shows that the buttons are decided anew at each pause, not once at start.
  h.engine().registerScene(scenes::kMainMenu, [](eng::Scene&) -> eng::BuildSteps { co_return; });
  h.hud().PauseGame();
  EXPECT_TRUE(h.active("MainMenu"));
  EXPECT_FALSE(h.active("FreeKillRestart"));
}

TEST(UIManager1Dialogs, BazookaOkAndLaterCloseTheirDialogs) {
  GamePlayHarness h({{keys::kStoryBox, 1}});
  h.load();
  h.obj("bazokaDailog")->setActive(true);
  h.obj("rateUsDailog")->setActive(true);
  h.hud().BazokaOK();
  h.hud().Later();
  EXPECT_FALSE(h.active("bazokaDailog"));
  EXPECT_FALSE(h.active("rateUsDailog"));
  const Events e = GamePlayHarness::events();
  EXPECT_EQ(Events(e.end() - 2, e.end()), (Events{"ClickBazokaOK", "ClickLater"}));
}

// A HUD with none of its references set is taken through its main calls, and each must log the gap
// and carry on without a crash.
TEST(UIManager1Scene, MissingReferencesAreReportedOnceAndSkipped) {
  GamePlayHarness h;
  eng::GameObject& bare = h.engine().create("Bare");
  GameManager& gm = bare.addComponent<GameManager>();
  bare.addComponent<Timer>();
  UIManager1& hud = bare.addComponent<UIManager1>();
  h.engine().frame(0.0f);
  // Runs past the 1.5 s at which the story's OK button would be shown, so that delayed step also
  // meets its missing object.
  h.run(2.0);
  hud.StoryOK();
  hud.HelpOK();
  hud.PauseGame();
  hud.ResumeGame();
  // The damage is meant to end the mission, and the 4 s after it leave time for the losing end to
  // look for its dialog, which the log check below confirms.
  gm.ReducePlayerHealth(500.0f);
  h.run(4.0);
  hud.BazokaOK();
  hud.NextLevel();
  h.run(0.1);
  EXPECT_TRUE(eng::Log::contains("no storyDailog", eng::LogLevel::Error));
  EXPECT_TRUE(eng::Log::contains("no gameLoseDailog", eng::LogLevel::Error));
  int storyErrors = 0;
  // The story dialog is wanted both when the HUD opens and again in StoryOK, yet the log may hold
  // only one line about it.
  for (const eng::LogLine& l : eng::Log::lines()) storyErrors += l.text.find("no storyDailog") != std::string::npos;
  EXPECT_EQ(storyErrors, 1);
}

}  // namespace
}  // namespace game
