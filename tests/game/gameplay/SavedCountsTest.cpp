// Saved counts at and past their limits: a win never wraps the coin balance,
// and a mission index out of range plays the nearest mission and writes back
// nothing worse than that mission's successor.
#include <gtest/gtest.h>

#include <climits>

#include "game/gameplay/ProgressKeys.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

TEST(SavedCounts, AWinAtTheCoinLimitKeepsTheLimit) {
  const int32_t starts[] = {INT32_MAX, INT32_MAX - 3};
  for (int32_t coins : starts) {
    testing::GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kCoins, coins}, {keys::kUnlockLevels, 1}});
    h.load();
    h.hud().GameOverUI(true);
    EXPECT_EQ(eng::Prefs::getInt(keys::kCoins), INT32_MAX) << coins;
    EXPECT_EQ(eng::Prefs::getInt(keys::kActiveLevel), 1);
  }
}

TEST(SavedCounts, AnOutOfRangeMissionPlaysTheNearestOne) {
  struct Case {
    int32_t stored;
    int playedIndex;
    int32_t afterWin;
  };
  const Case cases[] = {{-5, 0, 1}, {INT32_MIN, 0, 1}, {10, 9, 10}, {INT32_MAX, 9, 10}};
  for (const Case& c : cases) {
    testing::GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kActiveLevel, c.stored}, {keys::kUnlockLevels, 3}});
    h.load();
    EXPECT_EQ(h.gm().activeLevelIndex(), c.playedIndex) << c.stored;
    h.hud().GameOverUI(true);
    EXPECT_EQ(eng::Prefs::getInt(keys::kActiveLevel), c.afterWin) << c.stored;
    EXPECT_EQ(eng::Prefs::getInt(keys::kUnlockLevels), 3) << c.stored;
  }
}

}  // namespace
}  // namespace game
