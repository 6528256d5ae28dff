/*
 * Leads a gameplay scene through its dialogs, from the opening text to the way out. start() opens
 * the story or the help dialog, HelpOK() hands over to the GameManager's StartMission(), and
 * GameOverUI() books the result and opens the end dialog. Pause and end share the switches for
 * vehicle control and scene sounds. The ways out go through changeScene() to Loading(), whose
 * progress update() draws. Coins, levels and unlocks are kept in Prefs: a change is written there
 * first, and labels and marks are then drawn from it.
 */
#include "game/ui/UIManager1.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/MissionData.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/SceneNames.h"
#include "game/gameplay/Timer.h"
#include "game/host/ReciveAndroidMsgUtil.h"
#include "game/host/SendMsgAndroidUtil.h"

namespace game {
namespace {

using eng::Prefs;

// The field is part of the key, so one absent reference does not hide the report of another.
void missing(const char* field) {
  eng::Log::errorOnce(std::string("UIManager1.") + field, std::string("UIManager1: the scene gives no ") + field);
}

SendMsgAndroidUtil* host() { return SendMsgAndroidUtil::Instance(); }

// Length of the UTF-8 character that starts with byte `c`.
size_t utf8Length(unsigned char c) {
  // Tested from the highest range down, because a larger lead byte passes the lower tests too:
  // 0xE2 gives 3. A stray continuation byte gives 1, so a caller stepping by the result still
  // moves on.
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

// Only switches marks on. Level 2 of three marks lights the first two; a level above the number of
// marks is cut to it, and zero or less lights none.
void showMarks(const std::vector<eng::Ref<eng::GameObject>>& marks, int level) {
  const int n = std::min(level, static_cast<int>(marks.size()));
  for (int i = 0; i < n; ++i)
    if (eng::GameObject* g = marks[static_cast<size_t>(i)].get()) g->setActive(true);
}

}  // namespace

void UIManager1::setActive(const eng::Ref<eng::GameObject>& obj, const char* field, bool on) {
  if (eng::GameObject* g = obj.get())
    g->setActive(on);
  else
    missing(field);
}

void UIManager1::start() {
  myAudio = gameObject().getComponent<eng::AudioSource>();
  // The count at the start is the baseline, so focus losses from before this screen do not pause
  // it on the first update.
  focusLosses_ = eng::Application::focusLosses();
  if (eng::Text* t = coinsText.get())
    t->text = std::to_string(Prefs::getInt(keys::kCoins));
  else
    missing("coinsText");
  SetGunLevels();
  SetHealthLevels();
  // A bazooka bought in an earlier session shows as owned: no price tag.
  if (Prefs::getInt(keys::kBazokaActivated) != 0) setActive(bazokaImage, "bazokaImage", false);
  setVehicleControl(true);
  showWaysOut();
  // StoryOK() sets this flag, so the story opens only until it has been confirmed once; after that
  // the scene begins with the help dialog.
  if (Prefs::getInt(keys::kStoryBox) != 0) {
    setActive(helpDailog, "helpDailog", true);
    ShowInstruction();
  } else {
    setActive(storyDailog, "storyDailog", true);
    startRoutine(StoryDelayBtn());
  }
  if (SendMsgAndroidUtil* h = host()) h->LoadScene("UIManager1");
  listenForCustomRewards();
}

void UIManager1::update() {
  if (asyncLevelLoad) {
    if (eng::Image* bar = loadingSlider.get())
      bar->setFillAmount(std::clamp(asyncLevelLoad->progress(), 0.0f, 1.0f));
    else
      eng::Log::info("Async not loaded!");
  }
  // The bazooka lock comes off with 25 coins or a fourth mission unlocked.
  if (Prefs::getInt(keys::kCoins) >= 25 || Prefs::getInt(keys::kUnlockLevels) >= 4)
    if (eng::GameObject* lock = lockedImage.get()) lock->setActive(false);
  // Losing the window's focus, Escape and the phone's back key work the pause
  // button; Escape also resumes.
  if (const int losses = eng::Application::focusLosses(); losses != focusLosses_) {
    // Storing the new count first makes several losses between two updates work as one pause.
    focusLosses_ = losses;
    focusLost();
  }
  // The dialogs' own keys (Return on the focused button, Escape on the pause
  // dialog resumes) are MenuKeys'; pausing is for a running mission with no
  // dialog or panel up, so the key that closes one never opens another.
  eng::Input& in = eng::input();
  eng::UiSystem* ui = eng::UiSystem::current();
  const bool dialogUp = ui && ui->activeGroup();
  if (!paused_ && !dialogUp && (in.getKeyDown(inputs::kKeyEscape) || in.getKeyDown(inputs::kKeyBack)) &&
      missionRunning())
    PauseGame();
}

void UIManager1::focusLost() {
  if (!paused_ && missionRunning()) PauseGame();
}

// Asks in order: a shown end screen means no, then the GameManager's clock object decides if there
// is one, and only without it the Timer. With neither component the answer is no.
bool UIManager1::missionRunning() const {
  const Timer* timer = gameObject().getComponent<Timer>();
  const GameManager* gm = gameObject().getComponent<GameManager>();
  if (gm && gm->endShown()) return false;
  // From the start until an end screen shows: the seconds between the last
  // kill and the win dialog, with the countdown already stopped, are still
  // play (the player walks on, and Escape must pause there too).
  if (const eng::GameObject* clock = gm ? gm->timerObj.get() : nullptr) return clock->activeInHierarchy();
  return timer && !timer->stop;
}

eng::Routine UIManager1::StoryDelayBtn() {
  co_await eng::waitSeconds(1.5f);
  setActive(storyOkBtn, "storyOkBtn", true);
}

void UIManager1::StoryOK() {
  PlayButtonSound();
  setActive(storyDailog, "storyDailog", false);
  Prefs::setInt(keys::kStoryBox, 1);
  Prefs::save();
  setActive(helpDailog, "helpDailog", true);
  ShowInstruction();
  if (SendMsgAndroidUtil* h = host()) h->ClickSelectBtn("StoryOK");
}

void UIManager1::ShowInstruction() {
  if (const LevelStats* stats = eng::engine().findObjectOfType<LevelStats>())
    mInstruction = stats->levelInstructions;
  else
    missing("LevelStats");
  // Two typers running at once would mix their characters in the one label.
  stopRoutine(typer_);
  typer_ = startRoutine(Typer());
  if (SendMsgAndroidUtil* h = host()) h->ClickOpenUIBtn("ShowInstruction", true);
}

eng::Routine UIManager1::Typer() {
  typing_ = true;
  co_await eng::waitSeconds(0.05f);
  eng::Text* label = nullptr;
  for (size_t i = 0; i < mInstruction.size();) {
    // Takes a whole UTF-8 character per step, so the label never holds half of one: a three-byte
    // character is appended at once and i moves on by 3. The min stops at the end of a text that
    // breaks off inside a character.
    const size_t n = std::min(utf8Length(static_cast<unsigned char>(mInstruction[i])), mInstruction.size() - i);
    if (eng::GameObject* box = instructionBox.get()) label = box->getComponent<eng::Text>();
    if (label)
      label->text.append(mInstruction, i, n);
    else
      missing("instructionBox");
    if (eng::AudioSource* click = instructionSound.get()) click->play();
    i += n;
    co_await eng::waitSeconds(0.05f);
  }
  typing_ = false;
  if (eng::AudioSource* click = instructionSound.get()) click->stop();
  co_await eng::waitSeconds(2.0f);
  setActive(okBtn, "okBtn", true);
}

void UIManager1::FinishInstruction() {
  eng::GameObject* ok = okBtn.get();
  // Once the OK button is showing there is nothing left to finish, so a further click changes
  // nothing.
  if (!ok || ok->activeSelf()) return;
  // The typer has to stop before the label is filled, or it would go on appending characters
  // behind the full text.
  stopRoutine(typer_);
  typer_ = {};
  typing_ = false;
  if (eng::AudioSource* click = instructionSound.get()) click->stop();
  if (eng::GameObject* box = instructionBox.get())
    if (eng::Text* label = box->getComponent<eng::Text>()) label->text = mInstruction;
  ok->setActive(true);
}

void UIManager1::HelpOK() {
  PlayButtonSound();
  setActive(helpDailog, "helpDailog", false);
  // The help can be confirmed while it is still being typed, so the typer and its click end here
  // too.
  stopRoutine(typer_);
  typer_ = {};
  typing_ = false;
  if (eng::AudioSource* click = instructionSound.get()) click->stop();
  if (GameManager* gm = GameManager::instance.get())
    gm->StartMission();
  else
    missing("GameManager");
  if (SendMsgAndroidUtil* h = host()) h->ClickSelectBtn("HelpOK");
}

void UIManager1::GameOverUI(bool status) {
  if (status) {
    // A scene started with a mission index out of range (the mission count
    // after the last win, or a damaged value) played the nearest mission:
    // count the win as that one's, so no worse index is written back.
    const int last = std::max(missionCount() - 1, 0);
    // With 10 missions last is 9, so a saved index of 10 counts as mission 9 and a negative one as
    // mission 0.
    const int won = std::clamp(Prefs::getInt(keys::kActiveLevel), 0, last);
    // The kBazoka flag makes this dialog appear for the first win of the mission with index 3 and
    // not for later ones.
    if (won == 3 && Prefs::getInt(keys::kBazoka) == 0) {
      setActive(bazokaDailog, "bazokaDailog", true);
      Prefs::setInt(keys::kBazoka, 1);
    }
    setActive(gameWinDailog, "gameWinDailog", true);
    if (won == last) setActive(nextBtn, "nextBtn", false);
    Prefs::addInt(keys::kCoins, 5);
    Prefs::save();
    const int next = won + 1;
    Prefs::setInt(keys::kActiveLevel, next);
    // The unlock count equals next only when the mission won was the newest one unlocked. Winning
    // index 2 with 3 unlocked raises the count to 4; winning index 0 again with 5 unlocked leaves
    // it at 5. The last mission unlocks nothing.
    if (next <= last && Prefs::getInt(keys::kUnlockLevels) == next) Prefs::setInt(keys::kUnlockLevels, next + 1);
    if (eng::AudioSource* a = myAudio.get()) a->playOneShot(gameWin);
    if (SendMsgAndroidUtil* h = host()) h->ClickOpenUIBtn("GameWin", true);
  } else {
    setActive(gameLoseDailog, "gameLoseDailog", true);
    if (eng::AudioSource* a = myAudio.get()) a->playOneShot(gameLose);
    if (SendMsgAndroidUtil* h = host()) h->ClickOpenUIBtn("GameLose", true);
  }
  showWaysOut();
  setVehicleControl(false);  // the car is not driven under the end dialog
  silenceScene(true);
  // The active level and the unlock count were set after the save above, so this one writes them.
  Prefs::save();
  // The counter shows the saved balance, the win's credit included.
  showCoins();
  showSummary(status);
}

// Must run after the win's coins are credited, as it prints the stored balance: 30 coins before a
// win read as "+5" and a balance of 35. A loss without a reason from the GameManager is put down
// to damage.
void UIManager1::showSummary(bool won) {
  eng::Text* t = (won ? winSummaryText : loseSummaryText).get();
  if (!t) return;
  std::string why = won ? "Every target destroyed" : GameManager::kLostToDamage;
  if (!won)
    if (GameManager* gm = GameManager::instance.get(); gm && !gm->lossReason().empty()) why = gm->lossReason();
  t->text = why + "\nCoins won: " + (won ? "+5" : "0") + "    Balance: " + std::to_string(Prefs::getInt(keys::kCoins));
}

void UIManager1::PauseGame() {
  PlayButtonSound();
  // Not zero, so scaled time still creeps on: ten real seconds count as 0.01 s.
  eng::Time::setTimeScale(0.001f);
  paused_ = true;
  setVehicleControl(false);
  silenceScene(true);
  setActive(pauseDailog, "pauseDailog", true);
  showWaysOut();
  if (SendMsgAndroidUtil* h = host()) h->ClickPauseBtn(true);
}

// Reverses each switch PauseGame() made. A switch added there needs its counterpart here and on
// the way through changeScene() and loadFailed(), which leave the pause without this method.
void UIManager1::ResumeGame() {
  PlayButtonSound();
  eng::Time::setTimeScale(1.0f);
  paused_ = false;
  setVehicleControl(true);
  silenceScene(false);
  setActive(pauseDailog, "pauseDailog", false);
  if (SendMsgAndroidUtil* h = host()) h->ClickPauseBtn(false);
}

const UIManager1::WayOut* UIManager1::wayOut(std::string_view handler) {
  for (const WayOut& w : kWaysOut)
    if (handler == w.handler) return &w;
  return nullptr;
}

void UIManager1::showWaysOut() {
  eng::Engine& e = eng::engine();
  auto hiddenHere = [&](eng::GameObject* g) {
    return std::find(hiddenWaysOut_.begin(), hiddenWaysOut_.end(), eng::Ref<eng::GameObject>(g)) != hiddenWaysOut_.end();
  };
  // Buttons are gathered first and switched after the walk, so no object changes state while
  // forEachObject is still running.
  std::vector<eng::GameObject*> hide, show;
  e.forEachObject([&](eng::GameObject& g) {
    const eng::Button* b = g.getComponent<eng::Button>();
    if (!b) return;
    for (const eng::UiCall& call : b->onClick) {
      // A call aimed at another object is skipped even if its method has the same name as a way
      // out.
      const WayOut* way = call.target.get() == this ? wayOut(call.method) : nullptr;
      if (!way) continue;
      if (!e.hasScene(way->scene)) hide.push_back(&g);
      else if (hiddenHere(&g)) show.push_back(&g);
      // The first way out found on a button decides for it, so a button is gathered at most once.
      break;
    }
  });
  for (eng::GameObject* g : hide) {
    g->setActive(false);
    // The list separates buttons hidden here from those hidden elsewhere. One that is not in it,
    // such as nextBtn switched off after the last mission, is not brought back by this method.
    if (!hiddenHere(g)) hiddenWaysOut_.push_back(g);
  }
  for (eng::GameObject* g : show) {
    g->setActive(true);
    std::erase(hiddenWaysOut_, eng::Ref<eng::GameObject>(g));
  }
}

void UIManager1::changeScene(const eng::Ref<eng::GameObject>& dialog, const char* field, const WayOut& way) {
  PlayButtonSound();
  // The scale belongs to eng::Time and not to this screen, so leaving from the pause dialog has to
  // put it back to 1.
  eng::Time::setTimeScale(1.0f);
  paused_ = false;
  setActive(dialog, field, false);
  // Kept for loadFailed(), which may have to open this dialog again.
  leftDialog_ = dialog;
  setActive(LoadingDailog, "LoadingDailog", true);
  startRoutine(Loading(way.scene));
}

void UIManager1::RestartGame() {
  changeScene(pauseDailog, "pauseDailog", kRestart);
  if (SendMsgAndroidUtil* h = host()) h->ClickRestartGameBtn();
}

void UIManager1::FreeKillRestart() {
  changeScene(pauseDailog, "pauseDailog", kFreeKill);
  if (SendMsgAndroidUtil* h = host()) h->ClickSelectBtn("FreeKillRestart");
}

void UIManager1::MainMenu() {
  changeScene(pauseDailog, "pauseDailog", kToMainMenu);
  if (SendMsgAndroidUtil* h = host()) h->ClickSelectBtn("MainMenu");
}

void UIManager1::NextLevel() {
  // Loads the same scene as RestartGame(); the step to the next mission lies in kActiveLevel,
  // which GameOverUI() has already moved on.
  changeScene(gameWinDailog, "gameWinDailog", kNext);
  if (SendMsgAndroidUtil* h = host()) h->ClickSelectBtn("NextLevel");
}

// The name is taken by value, so it lives in the coroutine's frame and not in a temporary of the
// caller.
eng::Routine UIManager1::Loading(std::string LevelName) {
  asyncLevelLoad = eng::engine().loadSceneAsync(LevelName);
  // A null load is the failure case: loadUnderWay() stays false, and the loading screen is taken
  // away again.
  if (!asyncLevelLoad) {
    loadFailed();
    co_return;
  }
  while (asyncLevelLoad && !asyncLevelLoad->isDone()) co_await eng::nextFrame();
}

// The engine has logged the scene it could not load; the player stays in
// this one: a paused mission runs on, an end dialog that was left opens again.
void UIManager1::loadFailed() {
  setActive(LoadingDailog, "LoadingDailog", false);
  const GameManager* gm = gameObject().getComponent<GameManager>();
  if (gm && gm->endShown()) {
    // RestartGame() and MainMenu() name the pause dialog whichever dialog is open. Used from an
    // end dialog, they leave that one open, so opening the pause dialog here would lay it over the
    // result.
    if (eng::GameObject* d = leftDialog_.get(); d && !(leftDialog_ == pauseDailog)) d->setActive(true);
    return;
  }
  // changeScene() has already reset the time scale and paused_, so only the controls and the
  // sounds remain to be given back.
  setVehicleControl(true);
  silenceScene(false);
}

void UIManager1::BazokaOK() {
  setActive(bazokaDailog, "bazokaDailog", false);
  if (SendMsgAndroidUtil* h = host()) h->ClickSelectBtn("BazokaOK");
}

void UIManager1::Later() {
  setActive(rateUsDailog, "rateUsDailog", false);
  if (SendMsgAndroidUtil* h = host()) h->ClickSelectBtn("Later");
}

void UIManager1::PlayButtonSound() {
  if (eng::AudioSource* a = myAudio.get()) a->play();
}

void UIManager1::SetGunLevels() { showMarks(gunLevels, Prefs::getInt(keys::kGunLevel)); }
void UIManager1::SetHealthLevels() { showMarks(healthLevels, Prefs::getInt(keys::kHealthLevel)); }

void UIManager1::setVehicleControl(bool on) {
  eng::GameObject* body = car.get();
  if (!body) {
    missing("car");
    return;
  }
  if (auto* v = body->getComponent<eng::VehicleController>()) v->setControlsEnabled(on);
}

void UIManager1::silenceScene(bool silent) {
  for (auto& s : stopAudios)
    if (eng::AudioSource* a = s.get()) a->setEnabled(!silent);
}

// ---- Upgrades, the bazooka and coins ----------------------------------------------------------

namespace {

// The balance after a change, kept within 0 .. the largest saved integer.
int changedBalance(int coins, int64_t delta) {
  // The sum is made in 64 bits, so it cannot overflow before it is clamped: the largest int plus 1
  // stays as it is, and 3 coins less 10 give 0.
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(coins) + delta, 0, INT32_MAX));
}

}  // namespace

void UIManager1::showCoins() {
  if (eng::Text* t = coinsText.get())
    t->text = std::to_string(Prefs::getInt(keys::kCoins));
  else
    missing("coinsText");
}

// Five coins buy one level and leave 0; with four nothing is stored and only the refusal clip
// plays. The host hears of the click either way.
void UIManager1::buyLevel(const char* key, void (UIManager1::*showLevelMarks)(), const char* event) {
  const int coins = Prefs::getInt(keys::kCoins);
  if (coins >= kUpgradePrice) {
    Prefs::setInt(keys::kCoins, coins - kUpgradePrice);
    showCoins();
    // Raised through changedBalance() so that the level stops at the largest int. It must be
    // stored before the marks are redrawn, as they read it from Prefs.
    Prefs::setInt(key, changedBalance(Prefs::getInt(key), 1));
    Prefs::save();
    (this->*showLevelMarks)();
    if (eng::AudioSource* a = myAudio.get()) a->playOneShot(buyUpgrade);
  } else if (eng::AudioSource* a = myAudio.get()) {
    a->playOneShot(notEnoughMoney);
  }
  if (SendMsgAndroidUtil* h = host()) h->ClickSelectBtn(event);
}

void UIManager1::gunUpgrade() { buyLevel(keys::kGunLevel, &UIManager1::SetGunLevels, "gunUpgrade"); }
void UIManager1::healthUpgrade() { buyLevel(keys::kHealthLevel, &UIManager1::SetHealthLevels, "healthUpgrade"); }

// With 30 coins and 2 missions unlocked the bazooka costs 25 and leaves 5; with 10 coins the
// pop-up opens instead. From 4 unlocked missions it is free whatever the balance. Once it is
// activated neither branch runs, so it is not charged twice.
void UIManager1::BazokaUpgrade() {
  const int c = Prefs::getInt(keys::kCoins);
  const int u = Prefs::getInt(keys::kUnlockLevels);
  const int a = Prefs::getInt(keys::kBazokaActivated);
  if (c < kBazookaPrice && u < kBazookaFreeFrom) setActive(popUp, "popUp", true);
  if (c >= kBazookaPrice && u < kBazookaFreeFrom && a == 0) {
    Prefs::setInt(keys::kCoins, c - kBazookaPrice);
    showCoins();
    activateBazooka();
  } else if (u >= kBazookaFreeFrom && a == 0) {
    activateBazooka();
  }
}

void UIManager1::activateBazooka() {
  setActive(lockedImage, "lockedImage", false);
  if (Prefs::getInt(keys::kBazokaImage) == 0) {
    setActive(bazokaImage, "bazokaImage", false);
    Prefs::setInt(keys::kBazokaImage, 1);
  }
  Prefs::setInt(keys::kBazokaActivated, 1);
  // Also writes the coins BazokaUpgrade() has just taken, as that method does not save them
  // itself.
  Prefs::save();
}

void UIManager1::OK() {
  setActive(popUp, "popUp", false);
  if (SendMsgAndroidUtil* h = host()) h->ClickSelectBtn("OK");
}

void UIManager1::RewardedVideoCallBack() {
  Prefs::setInt(keys::kCoins, changedBalance(Prefs::getInt(keys::kCoins), 1));
  Prefs::save();
  showCoins();
}

void UIManager1::ShowRewardedVideo() {
  PlayButtonSound();
  // The action outlives nothing: it credits through this screen while it lives.
  const eng::Ref<UIManager1> self = this;
  if (SendMsgAndroidUtil* h = host())
    h->ClickWatchAdBtn("Coin", [self] {
      if (UIManager1* hud = self.get()) hud->RewardedVideoCallBack();
    });
}

void UIManager1::creditCustomReward(int32_t amount) {
  Prefs::setInt(keys::kCoins, changedBalance(Prefs::getInt(keys::kCoins), amount));
  Prefs::save();
  // The balance is already saved here, so a scene without a GameManager, or with no HUD on its
  // object, only goes without a label to refresh.
  if (GameManager* gm = GameManager::instance.get())
    if (UIManager1* hud = gm->gameObject().getComponent<UIManager1>()) hud->showCoins();
}

void UIManager1::listenForCustomRewards() {
  eng::engine().forEachObject([](eng::GameObject& g) {
    // The handler is a static method and holds no pointer to this screen, so it does not depend on
    // the screen's lifetime. Only receivers that exist when start() runs are given it.
    if (ReciveAndroidMsgUtil* r = g.getComponent<ReciveAndroidMsgUtil>()) r->rewardAct = &UIManager1::creditCustomReward;
  });
}

}  // namespace game
