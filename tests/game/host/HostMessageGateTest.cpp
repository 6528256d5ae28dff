// The host reaches the reward receiver's two methods and nothing else: a
// message naming any other method of the scene, the win credit among them,
// is refused before it is queued.
#include <gtest/gtest.h>

#include <random>

#include "game/gameplay/ProgressKeys.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using Address = std::pair<std::string, std::string>;

// Every object and registered method of the live scene.
std::vector<Address> everyMethod(eng::Engine& e) {
  std::vector<Address> out;
  e.forEachObject([&](eng::GameObject& go) {
    for (eng::Component* c : go.components())
      if (const eng::MethodTable* t = c->methods())
        for (const auto& m : t->entries()) out.push_back({go.name(), m.name});
  });
  return out;
}

TEST(HostMessages, OnlyTheRewardReceiverIsOpenToTheHost) {
  testing::GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kCoins, 7}, {keys::kUnlockLevels, 2}});
  h.load();
  EXPECT_FALSE(eng::HostBridge::receive("GameManager", "WinDelay", ""));
  EXPECT_TRUE(eng::Log::contains("Host message refused: GameManager.WinDelay", eng::LogLevel::Error));
  EXPECT_TRUE(eng::HostBridge::receive("ReciveAndroidMsgUtil", "CustomReward", "m25"));
  h.run(4.0, 0.02f);
  EXPECT_TRUE(eng::Log::contains("自定义:25", eng::LogLevel::Info));
  EXPECT_FALSE(h.active("gameWinDailog"));
  // The custom reward is the host's to give: it credits its amount.
  const int rewarded = eng::Prefs::getInt(keys::kCoins);
  EXPECT_EQ(rewarded, 7 + 25);

  // Every other method of the scene, with any argument, is refused.
  std::vector<Address> methods;
  for (const Address& a : everyMethod(h.engine()))
    if (a.first != "ReciveAndroidMsgUtil") methods.push_back(a);
  ASSERT_GT(methods.size(), 10u);
  const std::string args[] = {"", "m25", "RewardCoins", "5", "true", std::string(300, 'm'), "\xff\xfe"};
  std::mt19937 rng(7);
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    const Address& a = methods[rng() % methods.size()];
    accepted += eng::HostBridge::receive(a.first, a.second, args[rng() % std::size(args)]);
    if (i % 200 == 0) h.engine().frame(0.02f);
  }
  h.run(4.0, 0.02f);
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(eng::Prefs::getInt(keys::kCoins), rewarded);
  EXPECT_EQ(eng::Prefs::getInt(keys::kUnlockLevels), 2);
  EXPECT_EQ(eng::Prefs::getInt(keys::kActiveLevel), 0);
}

}  // namespace
}  // namespace game
