// The screen manager of a gameplay scene: the coin label, the story and help
// dialogs that open the scene (the help text typed out letter by letter with
// a typing click), pause and resume, the win and lose dialogs with the saved
// progress a win brings, the loading screen of the four ways out of the
// scene, and the level marks and bazooka lock of the upgrades.
//
// A way out whose scene is not registered (the front-end scenes, until they
// are built) must not strand the player on a loading screen: its buttons are
// hidden whenever a dialog opens and show again once the scene exists, and a
// load that fails anyway takes the loading screen away and the game goes on.
// It sits on the gameplay manager's object and starts after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/SceneNames.h"

namespace game {

class UIManager1 : public eng::Script<UIManager1> {
 public:
  // A way out of the scene: the handler its buttons call and the scene it loads.
  struct WayOut {
    const char* handler;
    const char* scene;
  };
  static constexpr WayOut kRestart{"RestartGame", scenes::kGamePlay};
  static constexpr WayOut kFreeKill{"FreeKillRestart", scenes::kFreeKillMode};
  static constexpr WayOut kToMainMenu{"MainMenu", scenes::kMainMenu};
  static constexpr WayOut kNext{"NextLevel", scenes::kGamePlay};
  static constexpr WayOut kWaysOut[] = {kRestart, kFreeKill, kToMainMenu, kNext};
  // The way out a handler takes, or null.
  static const WayOut* wayOut(std::string_view handler);

  eng::Ref<eng::GameObject> LoadingDailog, pauseDailog, gameWinDailog, gameLoseDailog, bazokaDailog,
      rateUsDailog, storyDailog, helpDailog;
  eng::Ref<eng::GameObject> storyOkBtn, okBtn, nextBtn;
  eng::Ref<eng::GameObject> instructionBox;  // carries the label the instructions are typed into
  eng::Ref<eng::AudioSource> instructionSound;  // the typing click, restarted for every character
  eng::Ref<eng::Image> loadingSlider;
  eng::Ref<eng::Text> coinsText;
  // The end dialogs' account: why the mission ended and the coins it brought.
  eng::Ref<eng::Text> winSummaryText, loseSummaryText;
  eng::AudioClipPtr gameWin, gameLose;  // played once when the end dialog opens
  std::vector<eng::Ref<eng::AudioSource>> stopAudios;  // scene sounds silenced on pause and at the end
  eng::Ref<eng::GameObject> car;  // the car body, whose vehicle controller pause switches off
  // Upgrades: level marks and the bazooka lock icon.
  std::vector<eng::Ref<eng::GameObject>> gunLevels, healthLevels;
  eng::Ref<eng::GameObject> lockedImage;
  // Upgrades: the purchase clips, the bazooka picture and the pop-up that
  // tells how to get the bazooka while it cannot be had yet.
  eng::AudioClipPtr buyUpgrade, notEnoughMoney;
  eng::Ref<eng::GameObject> bazokaImage, popUp;

  static constexpr int kUpgradePrice = 5;
  static constexpr int kUpgradeLevels = 3;  // gun and health levels the shelf marks (and that count)
  static constexpr int kBazookaPrice = 25;
  static constexpr int kBazookaFreeFrom = 4;  // unlocked missions that make the bazooka free

  void start() override;
  void update() override;

  void GameOverUI(bool status);
  void ShowInstruction();
  // A click on the instructions, Return, Space or a controller's confirm
  // while they are still being typed: the whole text at once, and its OK.
  void FinishInstruction();
  void StoryOK();
  void HelpOK();
  void BazokaOK();
  void Later();
  void RateUS() {}  // the rate-us dialog's rate button leads nowhere yet
  void PauseGame();
  void ResumeGame();
  void RestartGame();
  void FreeKillRestart();
  void MainMenu();
  void NextLevel();
  void PlayButtonSound();
  void SetGunLevels();
  void SetHealthLevels();
  // Upgrades and coins.
  void gunUpgrade();
  void healthUpgrade();
  void BazokaUpgrade();
  void OK();
  void RewardedVideoCallBack();
  // Asks the host for a rewarded video; each completion the host reports
  // credits one coin.
  void ShowRewardedVideo();
  // A custom reward from the host: `amount` coins (negative takes coins), the
  // balance kept within 0 .. the largest saved integer. Works in any scene.
  static void creditCustomReward(int32_t amount);
  // Losing the window's focus during a running mission pauses it.
  void focusLost();
  // Hides every button of this HUD that takes a way out to a scene that is
  // not registered, and shows again those it hid whose scene now exists.
  // Runs when the scene starts and whenever a dialog opens.
  void showWaysOut();

  bool paused() const { return paused_; }
  bool typing() const { return typing_; }
  // A scene load started by a way out is under way (the loading screen has something to show).
  bool loadUnderWay() const { return asyncLevelLoad != nullptr; }

  static void registerMethods(eng::MethodsOf<UIManager1>& m) {
    m.add("ShowInstruction", &UIManager1::ShowInstruction);
    m.add("FinishInstruction", &UIManager1::FinishInstruction);
    m.add("StoryOK", &UIManager1::StoryOK);
    m.add("HelpOK", &UIManager1::HelpOK);
    m.add("BazokaOK", &UIManager1::BazokaOK);
    m.add("Later", &UIManager1::Later);
    m.add("RateUS", &UIManager1::RateUS);
    m.add("PauseGame", &UIManager1::PauseGame);
    m.add("ResumeGame", &UIManager1::ResumeGame);
    m.add("RestartGame", &UIManager1::RestartGame);
    m.add("FreeKillRestart", &UIManager1::FreeKillRestart);
    m.add("MainMenu", &UIManager1::MainMenu);
    m.add("NextLevel", &UIManager1::NextLevel);
    m.add("PlayButtonSound", &UIManager1::PlayButtonSound);
    m.add("gunUpgrade", &UIManager1::gunUpgrade);
    m.add("healthUpgrade", &UIManager1::healthUpgrade);
    m.add("BazokaUpgrade", &UIManager1::BazokaUpgrade);
    m.add("OK", &UIManager1::OK);
    m.add("ShowRewardedVideo", &UIManager1::ShowRewardedVideo);
  }

 private:
  // The end dialog's account of the mission: why it ended, what it brought.
  void showSummary(bool won);
  eng::Routine StoryDelayBtn();
  eng::Routine Typer();
  eng::Routine Loading(std::string LevelName);
  void changeScene(const eng::Ref<eng::GameObject>& dialog, const char* field, const WayOut& way);
  void loadFailed();
  void setVehicleControl(bool on);
  void silenceScene(bool silent);
  bool missionRunning() const;
  static void setActive(const eng::Ref<eng::GameObject>& obj, const char* field, bool on);
  // Upgrades: the coin label from the store, a level purchase, the bazooka's activation.
  void showCoins();
  void buyLevel(const char* key, void (UIManager1::*showMarks)(), const char* event);
  void activateBazooka();
  // Hands the custom rewards of every receiver to creditCustomReward.
  static void listenForCustomRewards();

  eng::Ref<eng::AudioSource> myAudio;  // the click, and the one-shot clips
  std::string mInstruction;  // the level's help text, typed out by Typer
  std::shared_ptr<eng::AsyncLoad> asyncLevelLoad;
  eng::RoutineId typer_;
  eng::Ref<eng::GameObject> leftDialog_;  // the dialog the last way out closed
  std::vector<eng::Ref<eng::GameObject>> hiddenWaysOut_;
  int focusLosses_ = 0;
  bool typing_ = false;
  bool paused_ = false;
};

}  // namespace game
