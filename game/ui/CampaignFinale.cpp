/*
 * Shows the closing panel once the last mission is won. While waiting, update checks the win
 * dialog each time, and when it has stayed up for the delay, Show fills the texts from the saved
 * Prefs and swaps the win dialog for the finale. From then on update only passes the confirm keys
 * to the Back button, as shown_ is not cleared again here.
 */
#include "game/ui/CampaignFinale.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/MissionData.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/ui/UIManager1.h"

namespace game {
namespace {
using eng::Prefs;
constexpr int kLevels = UIManager1::kUpgradeLevels;
}  // namespace

// Gives the two largest useful units: 3725 s becomes "1 h 02 min", 125 s becomes "2 min 05 s". A
// negative count is taken as 0.
std::string CampaignFinale::playTime(int seconds) {
  seconds = std::max(seconds, 0);
  char out[48];
  if (seconds >= 3600)
    std::snprintf(out, sizeof out, "%d h %02d min", seconds / 3600, seconds / 60 % 60);
  else
    std::snprintf(out, sizeof out, "%d min %02d s", seconds / 60, seconds % 60);
  return out;
}

// Both levels are clamped, so a stored value above the limit still reads as a full "n of n".
std::string CampaignFinale::upgrades(int gunLevel, int healthLevel, bool bazooka) {
  const int gun = std::clamp(gunLevel, 0, kLevels);
  const int health = std::clamp(healthLevel, 0, kLevels);
  return "Gun " + std::to_string(gun) + " of " + std::to_string(kLevels) + ", health " + std::to_string(health) +
         " of " + std::to_string(kLevels) + (bazooka ? ", bazooka" : ", no bazooka");
}

// The win of a scene that played the last mission leaves "ActiveLevel" one
// past it, however the mission was chosen (the select, Next, or a replay).
bool CampaignFinale::lastMissionWon() const {
  const GameManager* gm = GameManager::instance.get();
  const eng::GameObject* win = winDailog.get();
  return gm && gm->endShown() && win && win->activeInHierarchy() &&
         Prefs::getInt(keys::kActiveLevel) >= missionCount();
}

void CampaignFinale::update() {
  if (!shown_) {
    if (!lastMissionWon()) {
      // The wait must be unbroken: if the win dialog goes away, it starts again from zero.
      waited_ = 0.0f;
      return;
    }
    waited_ += eng::Time::deltaTime();
    if (waited_ >= delay) Show();
    return;
  }
  const eng::GameObject* panel = finaleDailog.get();
  if (!panel || !panel->activeInHierarchy()) return;
  eng::Input& in = eng::input();
  if (!in.getKeyDown(inputs::kKeyConfirm) && !in.getKeyDown(inputs::kKeyConfirmAlt)) return;
  // Pressing the button itself, and only while it is visible and interactable, keeps the keys to
  // what a click could do.
  if (eng::GameObject* back = backBtn.get(); back && back->activeInHierarchy())
    if (eng::Button* b = back->getComponent<eng::Button>(); b && b->interactable()) b->press();
}

void CampaignFinale::Show() {
  shown_ = true;
  if (eng::Text* t = timeText.get()) t->text = "Time in missions: " + playTime(Prefs::getInt(keys::kPlaySeconds));
  if (eng::Text* t = coinsText.get()) t->text = "Coins: " + std::to_string(Prefs::getInt(keys::kCoins));
  if (eng::Text* t = upgradesText.get())
    t->text = "Upgrades: " + upgrades(Prefs::getInt(keys::kGunLevel), Prefs::getInt(keys::kHealthLevel),
                                      Prefs::getInt(keys::kBazokaActivated) == 1);
  if (eng::GameObject* win = winDailog.get()) win->setActive(false);
  if (eng::GameObject* panel = finaleDailog.get()) panel->setActive(true);
}

}  // namespace game
