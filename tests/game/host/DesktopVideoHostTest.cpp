#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/SceneNames.h"
#include "game/host/DesktopVideoHost.h"
#include "game/host/ReciveAndroidMsgUtil.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;
using eng::Prefs;

DesktopVideoHost& videoHost(GamePlayHarness& h) {
  eng::GameObject& g = h.engine().create("DesktopVideoHost");
  h.engine().dontDestroyOnLoad(g);
  return g.addComponent<DesktopVideoHost>();
}

// From the shelf's button to the coin: the request, the simulated video in
// real time (the game is paused), the reward message, the credit; each
// completion pays, the action staying registered.
TEST(RewardedVideo, TheDesktopHostAnswersAndACoinIsCredited) {
  GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kCoins, 4}});
  DesktopVideoHost& host = videoHost(h);
  h.load();
  h.hud().HelpOK();
  h.hud().PauseGame();
  for (int round = 1; round <= 2; ++round) {
    h.hud().ShowRewardedVideo();
    EXPECT_EQ(GamePlayHarness::events().back(), "RewardCoin");
    h.run(1.4, 0.02f);
    EXPECT_EQ(host.videosPlaying(), 1u);
    EXPECT_EQ(Prefs::getInt(keys::kCoins), 3 + round) << "no coin before the video is over";
    h.run(0.2, 0.02f);
    EXPECT_EQ(host.videosPlaying(), 0u);
    EXPECT_EQ(Prefs::getInt(keys::kCoins), 4 + round);
    EXPECT_EQ(h.label("coinsText").text, std::to_string(4 + round));
  }
  EXPECT_TRUE(h.hud().paused());
  EXPECT_FALSE(eng::Log::contains("参数异常或未注册Action:", eng::LogLevel::Error));
}

// Only reward requests get an answer.
TEST(RewardedVideo, OtherEventsGetNoAnswer) {
  GamePlayHarness h({{keys::kStoryBox, 1}});
  DesktopVideoHost& host = videoHost(h);
  h.load();
  h.hud().PauseGame();
  h.hud().ResumeGame();
  h.engine().frame(0.02f);
  EXPECT_EQ(host.videosPlaying(), 0u);
  h.run(2.0, 0.02f);
  EXPECT_FALSE(eng::Log::contains("参数异常或未注册Action:", eng::LogLevel::Error));
  EXPECT_EQ(Prefs::getInt(keys::kCoins), 0);
}

// A custom reward credits its amount in any scene, within 0 .. the largest
// saved integer.
TEST(RewardedVideo, CustomRewardsCreditCoinsWithinBounds) {
  struct Case {
    int32_t coins;
    const char* text;
    int32_t after;
  };
  const Case cases[] = {
      {3, "m-5", 0}, {3, "m25", 28}, {INT32_MAX - 1, "m5", INT32_MAX}, {0, "m-2147483648", 0}, {7, "m", 7},
  };
  for (const Case& c : cases) {
    for (const char* scene : {scenes::kGamePlay, scenes::kMainMenu}) {
      SCOPED_TRACE(std::string(c.text) + " in " + scene);
      GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kCoins, c.coins}});
      h.load();  // the gameplay scene leaves the receiver that lives on
      if (std::string(scene) != scenes::kGamePlay) {
        h.engine().loadScene(scene);
        h.engine().flushSceneLoad();
        h.engine().frame(0.0f);
      }
      h.engine().sendMessage(DesktopVideoHost::kReceiverObject, "CustomReward", c.text);
      h.engine().frame(0.02f);
      EXPECT_EQ(Prefs::getInt(keys::kCoins), c.after);
      if (std::string(scene) == scenes::kGamePlay) {
        EXPECT_EQ(h.label("coinsText").text, std::to_string(c.after));
      }
    }
  }
}

}  // namespace
}  // namespace game
