#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/PlayClock.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/ui/CampaignFinale.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;

// A gameplay scene of mission `activeLevel` + 1 near the end of a campaign,
// with its mission started.
struct FinaleScene {
  explicit FinaleScene(int activeLevel)
      : h({{keys::kStoryBox, 1},
           {keys::kActiveLevel, activeLevel},
           {keys::kUnlockLevels, 10},
           {keys::kCoins, 15},
           {keys::kGunLevel, 3},
           {keys::kHealthLevel, 1},
           {keys::kBazokaActivated, 1},
           {keys::kPlaySeconds, 3590}}) {
    h.load();
    h.hud().HelpOK();
    h.engine().frame(0.01f);
  }
  CampaignFinale& finale() const { return *h.obj("HUD")->getComponent<CampaignFinale>(); }
  std::string text(const char* name) const { return h.label(name).text; }
  GamePlayHarness h;
};

TEST(CampaignFinale, TheLastWinGivesWayToTheTotalsAndReturnLeadsHome) {
  FinaleScene s(9);
  s.h.run(12.0);  // twelve seconds of the last mission
  s.h.gm().GameOver(true);
  s.h.run(1.0);
  // The win dialog comes first, as for every mission.
  EXPECT_TRUE(s.h.active("gameWinDailog"));
  EXPECT_FALSE(s.h.active("finaleDailog"));
  EXPECT_EQ(eng::Prefs::getInt(keys::kActiveLevel), 10);
  EXPECT_EQ(eng::Prefs::getInt(keys::kUnlockLevels), 10);
  s.h.run(1.1);
  ASSERT_TRUE(s.h.active("finaleDailog"));
  EXPECT_FALSE(s.h.active("gameWinDailog"));
  EXPECT_FALSE(s.h.active("upgradeShelf"));
  // The totals: the mission's seconds joined the saved ones before they were shown.
  EXPECT_EQ(eng::Prefs::getInt(keys::kPlaySeconds), 3602);
  EXPECT_EQ(s.text("finaleTime"), "Time in missions: 1 h 00 min");
  EXPECT_EQ(s.text("finaleCoins"), "Coins: 20");
  EXPECT_EQ(s.text("finaleUpgrades"), "Upgrades: Gun 3 of 3, health 1 of 3, bazooka");
  EXPECT_FALSE(s.h.hud().loadUnderWay());
  eng::input().pressKey(inputs::kKeyConfirm);  // a controller's A comes as this key too
  s.h.engine().frame(0.01f);
  EXPECT_TRUE(s.h.hud().loadUnderWay());
  EXPECT_TRUE(s.h.active("LoadingDailog"));
  EXPECT_EQ(GamePlayHarness::count("ClickMainMenu"), 1);
  s.h.run(2.0);
  EXPECT_EQ(s.h.engine().activeScene()->name(), scenes::kMainMenu);
}

TEST(CampaignFinale, OnlyTheLastMissionsWinLeadsToIt) {
  struct Case {
    int activeLevel;
    bool won;
    bool finale;
  };
  // The ninth's win, the last one's loss: no finale. A replay of the last
  // mission after the campaign ("ActiveLevel" left at 10) ends in it again.
  for (const Case c : {Case{8, true, false}, Case{9, false, false}, Case{10, true, true}}) {
    SCOPED_TRACE(c.activeLevel);
    FinaleScene s(c.activeLevel);
    EXPECT_EQ(s.h.gm().missionNumber(), std::min(c.activeLevel, 9));
    s.h.gm().GameOver(c.won);
    s.h.run(4.0);
    EXPECT_EQ(s.h.active("finaleDailog"), c.finale);
    EXPECT_EQ(s.finale().shown(), c.finale);
    EXPECT_LE(eng::Prefs::getInt(keys::kActiveLevel), 10);
  }
}

TEST(CampaignFinale, TotalsReadAsAPlayerReadsThem) {
  EXPECT_EQ(CampaignFinale::playTime(0), "0 min 00 s");
  EXPECT_EQ(CampaignFinale::playTime(425), "7 min 05 s");
  EXPECT_EQ(CampaignFinale::playTime(3599), "59 min 59 s");
  EXPECT_EQ(CampaignFinale::playTime(3600 * 25 + 120), "25 h 02 min");
  EXPECT_EQ(CampaignFinale::playTime(-5), "0 min 00 s");  // a damaged value
  EXPECT_EQ(CampaignFinale::upgrades(0, 0, false), "Gun 0 of 3, health 0 of 3, no bazooka");
  // Levels bought past the shelf's marks add nothing, and say so.
  EXPECT_EQ(CampaignFinale::upgrades(7, 3, true), "Gun 3 of 3, health 3 of 3, bazooka");
}

TEST(PlayClock, CountsTheRunningCountdownAndKeepsALeftMissionsSeconds) {
  FinaleScene s(0);
  eng::Prefs::setInt(keys::kPlaySeconds, 0);
  s.h.run(5.0);
  s.h.hud().PauseGame();  // a paused game barely moves the clock
  s.h.run(20.0);
  s.h.hud().ResumeGame();
  s.h.run(2.5);
  EXPECT_NEAR(s.h.gm().gameObject().getComponent<PlayClock>()->unsaved(), 7.5, 0.1);
  EXPECT_EQ(eng::Prefs::getInt(keys::kPlaySeconds), 0);
  // Leaving mid-mission keeps the whole seconds played.
  s.h.hud().MainMenu();
  s.h.run(2.0);
  EXPECT_EQ(s.h.engine().activeScene()->name(), scenes::kMainMenu);
  EXPECT_EQ(eng::Prefs::getInt(keys::kPlaySeconds), 7);
}

}  // namespace
}  // namespace game
