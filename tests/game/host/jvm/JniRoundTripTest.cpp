// The host bridge against a real JVM: the Java host helper built from
// game/host/java receives the game's events through JNI, and answers a
// rewarded-advert request through its native sendMessage.
#include <gtest/gtest.h>

#include "engine/host/JniHost.h"
#include "game/host/ReciveAndroidMsgUtil.h"
#include "game/host/SendMsgAndroidUtil.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;
using Events = std::vector<std::string>;

JavaVM* vm() {
  static JavaVM* v = [] {
    std::string error;
    JavaVM* started = eng::JniHost::startVm(TRIMORPH_HOST_JAR, error);
    if (!started) ADD_FAILURE() << error;
    return started;
  }();
  return v;
}

// The events the Java helper has received, read back from the Java side.
Events javaEvents() {
  JNIEnv* env = eng::JniHost::env(vm());
  jclass cls = env->FindClass("com/trimorph/host/HostHelper");
  jmethodID m = env->GetStaticMethodID(cls, "events", "()[Ljava/lang/String;");
  auto arr = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, m));
  Events out;
  for (jsize i = 0; i < env->GetArrayLength(arr); ++i) {
    auto s = static_cast<jstring>(env->GetObjectArrayElement(arr, i));
    const char* c = env->GetStringUTFChars(s, nullptr);
    out.emplace_back(c);
    env->ReleaseStringUTFChars(s, c);
    env->DeleteLocalRef(s);
  }
  env->DeleteLocalRef(arr);
  env->DeleteLocalRef(cls);
  return out;
}

// The GamePlay harness with the JNI backend in place of the recorder.
struct JvmGame {
  JvmGame(const std::map<std::string, int>& prefs = {}) : h(prefs) {
    std::string error;
    auto host = eng::JniHost::create(TRIMORPH_HOST_JAR, SendMsgAndroidUtil::JavaClassStr, error);
    EXPECT_NE(host, nullptr) << error;
    eng::HostBridge::setBackend(std::move(host));
  }
  ~JvmGame() { eng::HostBridge::setBackend(nullptr); }
  GamePlayHarness h;
};

TEST(JniHost, ConstructsTheHelperAndCallsInvoke) {
  ASSERT_NE(vm(), nullptr);
  eng::JniHost host(vm());
  std::unique_ptr<eng::HostObject> helper = host.construct(SendMsgAndroidUtil::JavaClassStr);
  ASSERT_NE(helper, nullptr);
  const size_t before = javaEvents().size();
  EXPECT_TRUE(helper->call("invoke", "ClickSelectLevel3"));
  EXPECT_TRUE(helper->call("invoke", "Open设置"));  // non-ASCII text arrives intact
  EXPECT_FALSE(helper->call("noSuchMethod", "x"));
  const Events e = javaEvents();
  EXPECT_EQ(Events(e.begin() + static_cast<long>(before), e.end()), (Events{"ClickSelectLevel3", "Open设置"}));
  EXPECT_EQ(host.construct("com.trimorph.host.NoSuchHelper"), nullptr);
}

TEST(JniHost, AMissingClassDropsTheEventsWithTheLookupError) {
  ASSERT_NE(vm(), nullptr);
  GamePlayHarness h;
  h.engine().create("Bridge").addComponent<SendMsgAndroidUtil>();
  // A helper class the JVM does not know: construction fails at the lookup.
  class Renamed : public eng::JniHost {
   public:
    using JniHost::JniHost;
    std::unique_ptr<eng::HostObject> construct(std::string_view) override {
      return JniHost::construct("com.trimorph.host.NoSuchHelper");
    }
  };
  eng::HostBridge::setBackend(std::make_unique<Renamed>(vm()));
  const size_t before = javaEvents().size();
  SendMsgAndroidUtil::Instance()->ClickStartGameBtn();
  EXPECT_TRUE(eng::Log::contains("JavaObject异常", eng::LogLevel::Error));
  EXPECT_EQ(javaEvents().size(), before);
  eng::HostBridge::setBackend(nullptr);
}

TEST(JniRoundTrip, SceneOpeningEventsReachTheJavaHelperInOrder) {
  ASSERT_NE(vm(), nullptr);
  JvmGame g({{"storyBox", 1}});
  const size_t before = javaEvents().size();
  g.h.load();
  g.h.run(0.5);
  g.h.hud().HelpOK();
  g.h.hud().PauseGame();
  const Events e = javaEvents();
  EXPECT_EQ(Events(e.begin() + static_cast<long>(before), e.end()),
            (Events{"OpenShowInstruction", "LoadUIManager1", "ClickHelpOK", "PauseGame"}));
}

TEST(JniRoundTrip, RewardRequestComesBackAndPaysTheRegisteredAction) {
  ASSERT_NE(vm(), nullptr);
  JvmGame g({{"storyBox", 1}});
  g.h.load();
  int paid = 0;
  SendMsgAndroidUtil::Instance()->ClickWatchAdBtn("Coins", [&] { ++paid; });
  EXPECT_EQ(javaEvents().back(), "RewardCoins");
  EXPECT_EQ(paid, 0);  // the host's answer arrives between frames
  g.h.engine().frame(0.02f);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(eng::Log::contains("有参奖励发放!", eng::LogLevel::Info));
  // Asked again with another action: the host answers again, the first action pays.
  SendMsgAndroidUtil::Instance()->ClickWatchAdBtn("Coins", [&] { paid += 100; });
  g.h.engine().frame(0.02f);
  EXPECT_EQ(paid, 2);
}

// The shelf's video button through the real JVM: the Java helper answers the
// request and the coin is credited and shown.
TEST(JniRoundTrip, TheVideoButtonEarnsACoinThroughTheJavaHost) {
  ASSERT_NE(vm(), nullptr);
  JvmGame g({{"storyBox", 1}, {"coins", 2}});
  g.h.load();
  g.h.hud().PauseGame();
  g.h.hud().ShowRewardedVideo();
  EXPECT_EQ(javaEvents().back(), "RewardCoin");
  g.h.engine().frame(0.02f);
  EXPECT_EQ(eng::Prefs::getInt("coins"), 3);
  EXPECT_EQ(g.h.label("coinsText").text, "3");
}

}  // namespace
}  // namespace game
