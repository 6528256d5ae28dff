// The end of the campaign: once the last mission's win dialog has been seen
// for a moment, the finale takes its place with the campaign's totals (the
// time played in missions, the coins in hand, the upgrades bought) and one
// way on, back to the main menu. Return, Space or a controller's A press it
// as a click or a tap does. It sits on the HUD's canvas; the finale's panel
// and labels are the scene's (buildFinalePanel).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class CampaignFinale : public eng::Script<CampaignFinale> {
 public:
  void update() override;

  eng::Ref<eng::GameObject> finaleDailog;  // the finale, hidden until the campaign is won
  eng::Ref<eng::GameObject> winDailog;     // the win dialog it follows
  eng::Ref<eng::GameObject> backBtn;       // its way back to the main menu
  eng::Ref<eng::Text> timeText, coinsText, upgradesText;
  float delay = 2.0f;  // seconds the last win dialog shows first

  bool shown() const { return shown_; }
  // Fills the labels from the saved progress and opens the finale.
  void Show();

  // "7 min 05 s", "1 h 02 min": a total of seconds as a player reads it.
  static std::string playTime(int seconds);
  // "Gun 3 of 3, health 2 of 3, bazooka": the upgrades the saved levels hold.
  static std::string upgrades(int gunLevel, int healthLevel, bool bazooka);

 private:
  bool lastMissionWon() const;

  float waited_ = 0.0f;
  bool shown_ = false;
};

}  // namespace game
