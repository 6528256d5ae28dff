#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/player/CampaignBot.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;

// The campaign bot in a gameplay scene of mission 2, every mission ended by
// hand: a loss is tried again through Retry, up to three tries, then the
// campaign ends there with the wins so far.
TEST(CampaignBot, ALostMissionIsRetriedThroughRetryThenTheCampaignEnds) {
  GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kActiveLevel, 1}, {keys::kUnlockLevels, 2}});
  h.load();
  eng::GameObject& holder = h.engine().create("CampaignBot");
  h.engine().dontDestroyOnLoad(holder);
  CampaignBot& bot = holder.addComponent<CampaignBot>();
  bot.quitAfter = 0.0f;
  GameManager* lastScene = nullptr;
  int scenes = 0;
  for (int i = 0; i < 6000 && !bot.finished(); ++i) {
    h.engine().frame(0.02f);
    GameManager* gm = GameManager::instance.get();
    if (!gm || gm == lastScene || !h.active("okBtn")) continue;
    // Each new scene's mission: started by the bot's mission bot, lost at once.
    lastScene = gm;
    ++scenes;
    h.run(1.0, 0.02f);
    gm->GameOver(false);
  }
  ASSERT_TRUE(bot.finished());
  EXPECT_EQ(scenes, CampaignBot::kTries);
  EXPECT_EQ(GamePlayHarness::count("RestartGame"), CampaignBot::kTries - 1);
  EXPECT_EQ(bot.missionsWon(), 0);
  EXPECT_EQ(bot.summary().rfind("Campaign: 0 of 10 missions won in ", 0), 0u) << bot.summary();
  EXPECT_EQ(eng::Prefs::getInt(keys::kActiveLevel), 1);  // nothing won, nothing moved on
}

// On a win dialog the bot spends as a player would on the shelf beside it:
// the bazooka once it is free, the gun to its top level, then health; then
// Next. Coins it has no use for stay.
TEST(CampaignBot, AWinIsSpentOnTheShelfThenNext) {
  GamePlayHarness h({{keys::kStoryBox, 1},
                     {keys::kActiveLevel, 3},
                     {keys::kUnlockLevels, 4},
                     {keys::kCoins, 40},
                     {keys::kGunLevel, 2}});
  h.load();
  eng::GameObject& holder = h.engine().create("CampaignBot");
  h.engine().dontDestroyOnLoad(holder);
  CampaignBot& bot = holder.addComponent<CampaignBot>();
  GameManager* won = nullptr;
  for (int i = 0; i < 3000; ++i) {
    h.engine().frame(0.02f);
    GameManager* gm = GameManager::instance.get();
    if (!won && gm && h.active("okBtn")) {
      h.run(1.0, 0.02f);
      won = GameManager::instance.get();
      won->GameOver(true);
    }
    if (won && gm && gm != won) break;  // Next has loaded the following mission
  }
  ASSERT_NE(won, nullptr);
  EXPECT_NE(GameManager::instance.get(), won);
  EXPECT_EQ(bot.missionsWon(), 1);
  EXPECT_EQ(eng::Prefs::getInt(keys::kActiveLevel), 4);
  EXPECT_EQ(eng::Prefs::getInt(keys::kBazokaActivated), 1);
  EXPECT_EQ(eng::Prefs::getInt(keys::kGunLevel), 3);
  EXPECT_EQ(eng::Prefs::getInt(keys::kHealthLevel), 3);
  EXPECT_EQ(eng::Prefs::getInt(keys::kCoins), 40 + 5 - 4 * 5);  // the bazooka came free
  EXPECT_EQ(GamePlayHarness::count("ClickBazokaOK"), 1);
  EXPECT_EQ(GamePlayHarness::count("ClickgunUpgrade"), 1);
  EXPECT_EQ(GamePlayHarness::count("ClickhealthUpgrade"), 3);
  EXPECT_EQ(GamePlayHarness::count("ClickNextLevel"), 1);
}

// A screen that never moves on (here the developer test ground, which has
// no button the bot knows) ends the campaign instead of holding the run.
TEST(CampaignBot, AScreenThatHoldsItTooLongEndsTheCampaign) {
  GamePlayHarness h;
  h.engine().loadScene(scenes::kDevTest);
  h.engine().flushSceneLoad();
  eng::GameObject& holder = h.engine().create("CampaignBot");
  CampaignBot& bot = holder.addComponent<CampaignBot>();
  h.run(CampaignBot::kStuckAfter - 10.0, 0.25f);
  EXPECT_FALSE(bot.finished());
  h.run(20.0, 0.25f);
  ASSERT_TRUE(bot.finished());
  EXPECT_EQ(bot.missionsWon(), 0);
  EXPECT_EQ(bot.summary().rfind("Campaign: 0 of 10 missions won", 0), 0u) << bot.summary();
}

}  // namespace
}  // namespace game
