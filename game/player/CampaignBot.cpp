#include "game/player/CampaignBot.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MissionData.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/SceneNames.h"
#include "game/player/MissionBot.h"
#include "game/ui/UIManager1.h"

namespace game {
namespace {

using eng::Prefs;

constexpr double kPressGap = 0.3;   // seconds between two presses of the bot's hand

bool shown(const char* name) {
  const eng::GameObject* g = eng::engine().findAny(name);
  return g && g->activeInHierarchy();
}

}  // namespace

bool CampaignBot::press(const std::string& name) {
  eng::GameObject* go = eng::engine().find(name);
  if (!go || eng::Time::time() - lastPress_ < kPressGap) return false;
  for (eng::Component* c : go->components())
    if (auto* p = dynamic_cast<eng::Pressable*>(c); p && p->interactable()) {
      lastPress_ = eng::Time::time();
      p->press();
      return true;
    }
  return false;
}

void CampaignBot::update() {
  const double now = eng::Time::time();
  if (finished_) {
    if (quitAfter > 0.0f && now - endedAt_ > quitAfter) eng::engine().quitRequested = true;
    return;
  }
  if (missions_ == 0) missions_ = missionCount();
  const eng::Scene* scene = eng::engine().activeScene();
  if (!scene) return;
  const std::string& name = scene->name();
  // Progress is a new screen, a new gameplay scene or a mission's end.
  const bool newScreen = name != screen_ || scene_.get() != GameManager::instance.get();
  const bool missionEnded = !outcomeSeen_ && missionBot_ && !missionBot_->result().empty();
  if (newScreen || missionEnded) {
    screen_ = name;
    lastProgress_ = now;
  }
  if (now - lastProgress_ > kStuckAfter) {
    std::printf("Campaign: stuck on the %s screen for %.0f s\n", name.c_str(), now - lastProgress_);
    finish();
    return;
  }
  // A button pressed has started a load: wait for the next screen, as a
  // player waits out the loading bar.
  if (shown("LoadingDailog")) return;
  // The splash and the scene after it move on by themselves.
  if (name == scenes::kMainMenu) {
    // Back on the menu after the finale: the campaign is over.
    if (missionsWon() == missions_) {
      finish();
      return;
    }
    press("PlayButton");
  } else if (name == scenes::kLevelSelection) {
    press("SelectLevel" + std::to_string(mission_ + 1));
  } else if (name == scenes::kGamePlay) {
    onGamePlay();
  }
}

void CampaignBot::onGamePlay() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (scene_.get() != gm) {
    // A new gameplay scene: its own mission bot, which goes with the scene.
    scene_ = gm;
    const int mission = gm->activeLevelIndex();
    tries_ = mission == mission_ ? tries_ + 1 : 1;
    mission_ = mission;
    outcomeSeen_ = false;
    eng::GameObject& holder = eng::engine().create("MissionBot");
    MissionBot& bot = holder.addComponent<MissionBot>();
    bot.quitAfter = 0.0f;
    missionBot_ = &bot;
  }
  const MissionBot* bot = missionBot_.get();
  if (!bot || bot->result().empty()) return;  // the mission is being played
  const bool won = bot->result() == "won";
  if (!outcomeSeen_) {
    outcomeSeen_ = true;
    if (won) wins_.push_back(bot->secondsPlayed());
    std::printf("Campaign: mission %d %s on try %d, %.1f s\n", mission_ + 1, won ? "won" : "lost", tries_,
                bot->secondsPlayed());
    std::fflush(stdout);
  }
  if (!won) {
    if (tries_ < kTries)
      press("LoseRestartGame");
    else
      finish();
    return;
  }
  if (shown("bazokaDailog")) {
    press("BazokaOK");
    return;
  }
  if (shop()) return;
  // The last mission's win gives way to the finale, whose button leads home.
  if (mission_ + 1 >= missions_)
    press("finaleMainMenu");
  else
    press("nextBtn");
}

bool CampaignBot::shop() {
  if (!shown("upgradeShelf")) return false;
  const int coins = Prefs::getInt(keys::kCoins);
  const bool freeBazooka = Prefs::getInt(keys::kUnlockLevels) >= UIManager1::kBazookaFreeFrom;
  const char* buy = nullptr;
  if (Prefs::getInt(keys::kBazokaActivated) == 0 && (freeBazooka || coins >= UIManager1::kBazookaPrice))
    buy = "BazokaUpgrade";
  else if (coins >= UIManager1::kUpgradePrice && Prefs::getInt(keys::kGunLevel) < UIManager1::kUpgradeLevels)
    buy = "gunUpgrade";
  else if (coins >= UIManager1::kUpgradePrice && Prefs::getInt(keys::kHealthLevel) < UIManager1::kUpgradeLevels)
    buy = "healthUpgrade";
  if (!buy) return false;
  press(buy);
  return true;
}

void CampaignBot::finish() {
  if (finished_) return;
  if (missions_ == 0) missions_ = missionCount();
  finished_ = true;
  endedAt_ = eng::Time::time();
  campaignSeconds_ = endedAt_;
  char line[128];
  std::snprintf(line, sizeof line, "Campaign: %d of %d missions won in %.0f s of game time", missionsWon(), missions_,
                campaignSeconds_);
  summary_ = line;
  std::printf("%s\n", line);
  std::fflush(stdout);
}

}  // namespace game
