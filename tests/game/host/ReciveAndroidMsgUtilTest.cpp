/*
 * Checks how a message from the host becomes a reward. A custom reward carries its amount in the
 * text, while a keyed reward runs an action that SendMsgAndroidUtil registered when the advert was
 * requested, so the request has to come before the message. Results are read from what was paid
 * and from exact log lines. The last test follows the receiver through scene loads.
 */
#include <gtest/gtest.h>

#include "game/host/ReciveAndroidMsgUtil.h"
#include "game/host/SendMsgAndroidUtil.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;

// Compares the whole line and its level, so a longer line that merely contains the text does not
// count.
bool logged(const std::string& text, eng::LogLevel level) {
  for (const eng::LogLine& l : eng::Log::lines())
    if (l.level == level && l.text == text) return true;
  return false;
}

// The receiver's object bears the name that messages are addressed to. The engine inside h owns
// both components, so bridge and r are valid only while h lives.
struct Receiver {
  Receiver() {
    eng::GameObject& go = h.engine().create("ReciveAndroidMsgUtil");
    bridge = &h.engine().create("Bridge").addComponent<SendMsgAndroidUtil>();
    r = &go.addComponent<ReciveAndroidMsgUtil>();
  }
  GamePlayHarness h;
  SendMsgAndroidUtil* bridge;
  ReciveAndroidMsgUtil* r;
};

TEST(ReciveAndroidMsgUtilCustom, AmountAfterTheLastM) {
  struct Case {
    std::string text;
    bool paid;
    int amount;
    std::string info, error;
  };
  // The amount is what follows the last m, or the whole text when there is none: "Bm12m7" gives 7
  // and "10" gives 10. Spaces and a plus sign are accepted; trailing letters and 2147483648, one
  // past the 32-bit maximum, are not.
  const Case cases[] = {
      {"m25", true, 25, "自定义:25", ""},
      {"Bm12m7", true, 7, "自定义:7", ""},
      {"10", true, 10, "自定义:10", ""},
      {"m-5", true, -5, "自定义:-5", ""},
      {"m +8 ", true, 8, "自定义:8", ""},
      {"m", false, 0, "", "未添加数量"},
      {"", false, 0, "", "未添加数量"},
      {"item0", false, 0, "", ""},
      {"reward", false, 0, "", "自定义奖励数量不是整数:reward"},
      {"m12x", false, 0, "", "自定义奖励数量不是整数:m12x"},
      {"m2147483648", false, 0, "", "自定义奖励数量不是整数:m2147483648"},
      {"m-2147483648", true, INT32_MIN, "自定义:-2147483648", ""},
  };
  for (const Case& c : cases) {
    Receiver rx;
    std::vector<int> paid;
    rx.r->rewardAct = [&](int32_t v) { paid.push_back(v); };
    rx.r->CustomReward(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(paid, c.paid ? std::vector<int>{c.amount} : std::vector<int>{});
    if (!c.info.empty()) {
      EXPECT_TRUE(logged(c.info, eng::LogLevel::Info));
    }
    if (!c.error.empty()) {
      EXPECT_TRUE(logged(c.error, eng::LogLevel::Error));
    }
    // Reached by "item0" alone: a zero amount is neither paid nor logged.
    if (c.info.empty() && c.error.empty()) {
      EXPECT_TRUE(eng::Log::lines().empty());
    }
  }
}

TEST(ReciveAndroidMsgUtilCustom, WithoutAnActionOnlyTheLineIsWritten) {
  Receiver rx;
  rx.r->CustomReward("m3");
  EXPECT_TRUE(logged("自定义:3", eng::LogLevel::Info));
}

TEST(ReciveAndroidMsgUtilReward, PaysARegisteredKeyEachTimeAndRejectsOthers) {
  Receiver rx;
  rx.r->GetAndroidMsg("RewardCoins");  // before any request: no table
  EXPECT_TRUE(logged("参数异常或未注册Action:RewardCoins", eng::LogLevel::Error));

  int paid = 0;
  rx.bridge->ClickWatchAdBtn("Coins", [&] { ++paid; });
  rx.bridge->ClickWatchAdBtn("Empty", nullptr);
  // Drops the error logged above, so the final count of 3 covers just the messages below: two
  // grants and one rejection.
  eng::Log::clear();
  // Through the engine's messages, as the host sends them.
  rx.h.engine().sendMessage("ReciveAndroidMsgUtil", "GetAndroidMsg", "RewardCoins");
  rx.h.engine().sendMessage("ReciveAndroidMsgUtil", "GetAndroidMsg", "RewardCoins");
  rx.h.engine().sendMessage("ReciveAndroidMsgUtil", "GetAndroidMsg", "rewardcoins");
  rx.h.engine().sendMessage("ReciveAndroidMsgUtil", "GetAndroidMsg", "RewardEmpty");
  rx.h.engine().frame(0.02f);
  EXPECT_EQ(paid, 2);
  int granted = 0;
  for (const eng::LogLine& l : eng::Log::lines()) granted += l.text == "有参奖励发放!";
  EXPECT_EQ(granted, 2);
  EXPECT_TRUE(logged("参数异常或未注册Action:rewardcoins", eng::LogLevel::Error));
  EXPECT_EQ(eng::Log::lines().size(), 3u);  // an entry without an action pays and logs nothing
}

TEST(ReciveAndroidMsgUtilLife, OneReceiverAfterReloadingItsScene) {
  GamePlayHarness h({{"storyBox", 1}});
  h.engine().registerScene("Elsewhere", [](eng::Scene&) -> eng::BuildSteps { co_return; });
  auto receivers = [&] {
    std::vector<ReciveAndroidMsgUtil*> all;
    h.engine().findObjectsOfType(all, true);
    // Objects already marked for destruction may still be found, and must not count as a second
    // receiver.
    std::erase_if(all, [](ReciveAndroidMsgUtil* r) { return r->gameObject().isDestroying(); });
    return all.size();
  };
  h.load();
  EXPECT_EQ(receivers(), 1u);
  eng::Ref<ReciveAndroidMsgUtil> first = ReciveAndroidMsgUtil::Instance();
  for (const char* scene : {"GamePlay", "Elsewhere", "GamePlay"}) {
    h.engine().loadScene(scene);
    h.engine().frame(0.02f);
    h.engine().frame(0.02f);
    SCOPED_TRACE(scene);
    EXPECT_EQ(receivers(), 1u);
    EXPECT_TRUE(first);  // the first one lives on
  }
}

}  // namespace
}  // namespace game
