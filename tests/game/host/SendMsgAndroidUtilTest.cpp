/*
 * Checks the bridge that turns game operations into strings for the host. Each operation goes
 * through SendMsgAndroidUtil::Instance(), which finds the bridge component in the scene and makes
 * a host helper when it has no live bridge at hand; the helper then carries the string to the
 * backend. The tests read back the recorded events, the number of helpers made and the error
 * lines. A test that needs another backend sets it before its first lookup, because that lookup
 * already asks the backend for a helper.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/host/SendMsgAndroidUtil.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;
using Events = std::vector<std::string>;

// Records like the desktop host and counts the helpers it makes.
class CountingHost : public eng::RecordingHost {
 public:
  // Keeps a reference to the caller's counter, so the test can read the count after handing the
  // host over to HostBridge.
  explicit CountingHost(int& made) : made_(made) {}
  std::unique_ptr<eng::HostObject> construct(std::string_view className) override {
    // Counted before the base class is asked, so the number is of attempts, whatever construct
    // returns.
    ++made_;
    return RecordingHost::construct(className);
  }

 private:
  int& made_;
};

// Counts error lines holding the text anywhere, one per line, so a test can tell a repeated error
// from a single one.
int errorsContaining(const std::string& text) {
  int n = 0;
  for (const eng::LogLine& l : eng::Log::lines())
    n += (l.level == eng::LogLevel::Error && l.text.find(text) != std::string::npos) ? 1 : 0;
  return n;
}

TEST(SendMsgAndroidUtilEvents, EveryOperationSendsItsString) {
  using B = SendMsgAndroidUtil;
  // A flag picks between two strings, and an argument is joined to a fixed prefix: "Armor" is sent
  // as "SkillUpArmor". "ContinueGame" is listed twice because ending a pause and the continue
  // button send the same string.
  const std::vector<std::pair<std::function<void(B&)>, std::string>> cases = {
      {[](B& b) { b.ClickOpenSettingBtn(true); }, "OpenSetting"},
      {[](B& b) { b.ClickOpenSettingBtn(false); }, "CloseSetting"},
      {[](B& b) { b.ClickStartGameBtn(); }, "StartGame"},
      {[](B& b) { b.ClickPauseBtn(true); }, "PauseGame"},
      {[](B& b) { b.ClickPauseBtn(false); }, "ContinueGame"},
      {[](B& b) { b.ClickContinueGameBtn(); }, "ContinueGame"},
      {[](B& b) { b.ClickQuitCurrentGameBtn(); }, "QuitCurrentGame"},
      {[](B& b) { b.GameOver(); }, "GameOver"},
      {[](B& b) { b.ClickRestartGameBtn(); }, "RestartGame"},
      {[](B& b) { b.ClickExitGameBtn(); }, "ExitGame"},
      {[](B& b) { b.ClickReturnBtn(); }, "ReturnBtn"},
      {[](B& b) { b.ClickHomeBtn(); }, "HomeBtn"},
      {[](B& b) { b.ClickBgMusicBtn(true); }, "OpenBgMusic"},
      {[](B& b) { b.ClickBgMusicBtn(false); }, "CloseBgMusic"},
      {[](B& b) { b.ClickAudioBtn(true); }, "OpenAudio"},
      {[](B& b) { b.ClickAudioBtn(false); }, "CloseAudio"},
      {[](B& b) { b.ClickVibrateBtn(true); }, "OpenVibrate"},
      {[](B& b) { b.ClickVibrateBtn(false); }, "CloseVibrate"},
      {[](B& b) { b.ClickRankBtn(true); }, "OpenRank"},
      {[](B& b) { b.ClickRankBtn(false); }, "CloseRank"},
      {[](B& b) { b.ClickOpenSkinBtn(true); }, "OpenSelectSkin"},
      {[](B& b) { b.ClickOpenSkinBtn(false); }, "CloseSelectSkin"},
      {[](B& b) { b.ClickSelectBtn("SelectLevel3"); }, "ClickSelectLevel3"},
      {[](B& b) { b.ClickConfirmBtn(); }, "ConfirmBtn"},
      {[](B& b) { b.ClickCancleBtn(); }, "CancleBtn"},
      {[](B& b) { b.ClickBuyBtn(); }, "BuyBtn"},
      {[](B& b) { b.ClickStoreBtn(); }, "StoreBtn"},
      {[](B& b) { b.ClickSkillUpBtn("Armor"); }, "SkillUpArmor"},
      {[](B& b) { b.ClickUseSkillBtn(); }, "UseSkillBtn"},
      {[](B& b) { b.ClickOpenUIBtn("GameWin", true); }, "OpenGameWin"},
      {[](B& b) { b.ClickOpenUIBtn("GameWin", false); }, "CloseGameWin"},
      {[](B& b) { b.ClickWatchAdBtn("Coins", [] {}); }, "RewardCoins"},
      {[](B& b) { b.LoadScene("MainMenu"); }, "LoadMainMenu"},
  };
  GamePlayHarness h;
  h.engine().create("Bridge").addComponent<SendMsgAndroidUtil>();
  Events expected;
  for (const auto& [op, text] : cases) {
    op(*SendMsgAndroidUtil::Instance());
    expected.push_back(text);
  }
  // The whole list is compared, so a missing, extra or reordered event fails, not just a wrong
  // string.
  EXPECT_EQ(GamePlayHarness::events(), expected);
  for (const eng::HostCall& c : eng::HostBridge::recordedCalls()) {
    EXPECT_EQ(c.className, SendMsgAndroidUtil::JavaClassStr);
    EXPECT_EQ(c.method, "invoke");
  }
}

TEST(SendMsgAndroidUtilInstance, ANewHelperAtEachLookupThatFindsNoLiveBridge) {
  GamePlayHarness h;
  int made = 0;
  eng::HostBridge::setBackend(std::make_unique<CountingHost>(made));
  EXPECT_EQ(SendMsgAndroidUtil::Instance(), nullptr);  // no bridge anywhere
  EXPECT_EQ(SendMsgAndroidUtil::Instance(), nullptr);
  // Neither lookup found a bridge, yet each made a helper.
  EXPECT_EQ(made, 2);
  // The helper does not depend on a bridge component: it is there although both lookups returned
  // null.
  EXPECT_TRUE(SendMsgAndroidUtil::hasHostHelper());

  eng::GameObject& first = h.engine().create("Bridge");
  first.addComponent<SendMsgAndroidUtil>();
  ASSERT_NE(SendMsgAndroidUtil::Instance(), nullptr);
  SendMsgAndroidUtil::Instance()->ClickStartGameBtn();
  // The first lookup after the bridge appears makes the third helper; the second lookup and the
  // event reuse it.
  EXPECT_EQ(made, 3);  // found once, then kept

  // A scene change: the next scene's own bridge gets a fresh helper before it sends.
  h.engine().destroy(first);
  // Lets the destruction take effect, so the next lookup no longer finds the first bridge.
  h.engine().frame(0.0f);
  h.engine().create("Bridge2").addComponent<SendMsgAndroidUtil>();
  SendMsgAndroidUtil::Instance()->ClickHomeBtn();
  EXPECT_EQ(made, 4);
  // Both events reach the same record in order, although a different helper sent each.
  EXPECT_EQ(GamePlayHarness::events(), (Events{"StartGame", "HomeBtn"}));
}

TEST(SendMsgAndroidUtilInstance, WithoutAHostEveryLookupLogsAndEventsAreDropped) {
  GamePlayHarness h;
  eng::HostBridge::setBackend(std::make_unique<eng::NoHost>());
  h.engine().create("Bridge").addComponent<SendMsgAndroidUtil>();
  SendMsgAndroidUtil* b = SendMsgAndroidUtil::Instance();
  ASSERT_NE(b, nullptr);
  b->ClickStartGameBtn();
  EXPECT_FALSE(SendMsgAndroidUtil::hasHostHelper());
  // The lookup logged this one line; sending the event without a helper drops it and adds no
  // error.
  EXPECT_EQ(errorsContaining("JavaObject异常"), 1);
  h.engine().destroy(b->gameObject());
  h.engine().frame(0.0f);
  // The bridge is gone, so this lookup starts over, fails to get a helper again and logs the
  // second error. The pointer b must not be used from here on.
  EXPECT_EQ(SendMsgAndroidUtil::Instance(), nullptr);
  EXPECT_EQ(errorsContaining("JavaObject异常"), 2);
}

// Repeating a request sends its event again but leaves the registered action alone. The actions
// add 1 and 100, so the total shows which of them ran.
TEST(SendMsgAndroidUtilAdverts, FirstActionOfAKeyWins) {
  GamePlayHarness h;
  h.engine().create("Bridge").addComponent<SendMsgAndroidUtil>();
  SendMsgAndroidUtil& b = *SendMsgAndroidUtil::Instance();
  EXPECT_EQ(b.rewardKeys(), 0u);
  int paid = 0;
  b.ClickWatchAdBtn("Coins", [&] { paid += 1; });
  b.ClickWatchAdBtn("Coins", [&] { paid += 100; });
  EXPECT_EQ(GamePlayHarness::events(), (Events{"RewardCoins", "RewardCoins"}));
  ASSERT_EQ(b.rewardKeys(), 1u);
  // The table is keyed by the string that was sent, prefix included, not by the bare "Coins".
  ASSERT_NE(b.rewardAction("RewardCoins"), nullptr);
  (*b.rewardAction("RewardCoins"))();
  EXPECT_EQ(paid, 1);

  b.ClickWatchAdBtn("", [] {});
  EXPECT_EQ(errorsContaining("广告类型为空!"), 1);
  // Still the two events from before: an empty advert type is logged as an error and nothing is
  // sent.
  EXPECT_EQ(GamePlayHarness::events().size(), 2u);
}

// With no helper the request cannot reach a host, so its action is not kept for an answer either.
TEST(SendMsgAndroidUtilAdverts, WithoutAHelperNothingIsRegistered) {
  GamePlayHarness h;
  eng::HostBridge::setBackend(std::make_unique<eng::NoHost>());
  h.engine().create("Bridge").addComponent<SendMsgAndroidUtil>();
  SendMsgAndroidUtil& b = *SendMsgAndroidUtil::Instance();
  b.ClickWatchAdBtn("Coins", [] {});
  EXPECT_EQ(b.rewardKeys(), 0u);
}

}  // namespace
}  // namespace game
