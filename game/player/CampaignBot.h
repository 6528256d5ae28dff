// The bot behind `trimorph --campaign`: plays the whole campaign as a player
// would, from a fresh start at the splash. It waits out the splash, presses
// Play on the main menu and the first mission's button on the mission
// select, and hands each mission to a mission bot of its own (MissionBot)
// made in that gameplay scene. On every win dialog it spends its coins on
// the upgrade shelf (the bazooka as soon as it is free or affordable, then
// the gun's levels, then health's) and goes on with Next; a lost mission is
// tried again with Retry, up to `kTries` times in all. After the last
// mission it takes the finale's way back to the main menu, prints the
// summary line and, headless, ends the run. Every step is a press of the
// button a player would press, so the host hears the same events.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class GameManager;
class MissionBot;

class CampaignBot : public eng::Script<CampaignBot> {
 public:
  // Tries of one mission before it counts as lost and the campaign ends.
  static constexpr int kTries = 3;
  // Game seconds one screen may hold the bot with nothing happening (longer
  // than any countdown) before the campaign is given up as stuck.
  static constexpr double kStuckAfter = 600.0;

  void update() override;

  // Seconds to wait after the summary before asking the run to end (0: never).
  float quitAfter = 2.0f;

  bool finished() const { return finished_; }
  int missionsWon() const { return static_cast<int>(wins_.size()); }
  int missionsInCampaign() const { return missions_; }
  // The game seconds each won mission took, from its start to its win, in order.
  const std::vector<double>& winSeconds() const { return wins_; }
  // The campaign's game time, from the splash to the summary.
  double campaignSeconds() const { return campaignSeconds_; }
  // "Campaign: N of 10 missions won in S s of game time"; empty until the end.
  const std::string& summary() const { return summary_; }
  // Ends the campaign where it stands and prints the summary (once); the
  // run calls it when it stops before the campaign did.
  void finish();

 private:
  void onGamePlay();
  // Spends the coins on the upgrade shelf beside the win dialog; true while
  // there is something left to buy (one press at a time).
  bool shop();
  // Presses the button on the shown object `name`, at most one press every
  // `kPressGap` seconds, as a hand would; false when there is none to press.
  bool press(const std::string& name);

  eng::Ref<GameManager> scene_;     // the gameplay scene its mission bot plays
  eng::Ref<MissionBot> missionBot_;
  int missions_ = 0;
  int mission_ = 0;      // index of the mission under way
  int tries_ = 0;        // of the mission under way
  bool outcomeSeen_ = false;
  bool finished_ = false;
  double lastPress_ = -10.0;
  double lastProgress_ = 0.0;  // game time of the last change of screen or outcome
  std::string screen_;         // the scene it last saw
  double endedAt_ = 0.0;
  double campaignSeconds_ = 0.0;
  std::vector<double> wins_;
  std::string summary_;
};

}  // namespace game
