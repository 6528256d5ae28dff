#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "game/gameplay/ProgressKeys.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;
using eng::Prefs;

// A gameplay scene with the mixer, so the HUD's one-shot clips can be counted.
struct Shelf {
  explicit Shelf(const std::map<std::string, int>& prefs) : h(withStory(prefs)) {
    h.engine().addSubsystem(std::make_unique<eng::AudioSystem>());
    h.load();
  }
  static std::map<std::string, int> withStory(std::map<std::string, int> p) {
    p.emplace(keys::kStoryBox, 1);
    return p;
  }
  size_t oneShots() { return h.obj("GameManager")->getComponent<eng::AudioSource>()->oneShots().size(); }
  int marksShown(const char* mark) {
    int n = 0;
    for (int i = 1; i <= 3; ++i) n += h.obj(mark + std::to_string(i))->activeSelf() ? 1 : 0;
    return n;
  }
  GamePlayHarness h;
};

// Gun and health levels cost 5 coins each, with no upper limit; a refused
// purchase plays its own clip; the host hears every press.
TEST(Upgrades, LevelPurchases) {
  struct Case {
    const char* key;
    const char* mark;
    void (UIManager1::*buy)();
    const char* event;
    int coins, level;
    int coinsAfter, levelAfter, marksAfter;
    bool bought;
  };
  const Case cases[] = {
      {keys::kGunLevel, "gunLevel", &UIManager1::gunUpgrade, "ClickgunUpgrade", 4, 0, 4, 0, 0, false},
      {keys::kGunLevel, "gunLevel", &UIManager1::gunUpgrade, "ClickgunUpgrade", 5, 0, 0, 1, 1, true},
      {keys::kGunLevel, "gunLevel", &UIManager1::gunUpgrade, "ClickgunUpgrade", 12, 3, 7, 4, 3, true},
      {keys::kHealthLevel, "healthLevel", &UIManager1::healthUpgrade, "ClickhealthUpgrade", 4, 1, 4, 1, 1, false},
      {keys::kHealthLevel, "healthLevel", &UIManager1::healthUpgrade, "ClickhealthUpgrade", 10, 1, 5, 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " with " + std::to_string(c.coins));
    for (bool refusalClipOnly : {false, true}) {
      Shelf s({{keys::kCoins, c.coins}, {c.key, c.level}});
      // Leave only one of the two clips: the other must not be the one that plays.
      if (refusalClipOnly) s.h.hud().buyUpgrade = nullptr;
      else s.h.hud().notEnoughMoney = nullptr;
      const size_t before = s.oneShots();
      (s.h.hud().*c.buy)();
      EXPECT_EQ(s.oneShots() - before, c.bought == !refusalClipOnly ? 1u : 0u);
      EXPECT_EQ(Prefs::getInt(keys::kCoins), c.coinsAfter);
      EXPECT_EQ(Prefs::getInt(c.key), c.levelAfter);
      EXPECT_EQ(s.marksShown(c.mark), c.marksAfter);
      EXPECT_EQ(s.h.label("coinsText").text, std::to_string(c.coinsAfter));
      EXPECT_EQ(GamePlayHarness::events().back(), c.event);
    }
  }
}

// Every purchase reaches the disk in the same operation.
TEST(Upgrades, PurchasesAreSaved) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "trimorph-upgrades-saved";
  std::filesystem::remove_all(dir);
  for (void (UIManager1::*buy)() : {&UIManager1::gunUpgrade, &UIManager1::healthUpgrade, &UIManager1::BazokaUpgrade}) {
    GamePlayHarness h({{keys::kStoryBox, 1}});
    Prefs::store().open(dir);
    Prefs::setInt(keys::kCoins, 30);
    Prefs::save();
    h.load();
    (h.hud().*buy)();
    EXPECT_FALSE(Prefs::store().dirty());
    eng::ProgressStore reread(dir);
    EXPECT_EQ(reread.getInt(keys::kCoins), Prefs::getInt(keys::kCoins));
    EXPECT_LT(reread.getInt(keys::kCoins), 30);
    std::filesystem::remove_all(dir);
  }
  Prefs::store() = eng::ProgressStore();
}

// The bazooka: bought for 25 coins while fewer than 4 missions are unlocked,
// free from 4; the pop-up whenever it cannot be had for lack of coins.
TEST(Upgrades, Bazooka) {
  struct Case {
    int coins, unlock, active;
    bool popUp;
    int coinsAfter, activeAfter;
  };
  const Case cases[] = {
      {24, 3, 0, true, 24, 0},   // only the pop-up
      {25, 3, 0, false, 0, 1},   // bought
      {25, 3, 1, false, 25, 1},  // already active: nothing
      {10, 3, 1, true, 10, 1},   // already active, few coins: the pop-up
      {0, 4, 0, false, 0, 1},    // free
      {30, 5, 0, false, 30, 1},  // free, the balance stays
      {40, 4, 1, false, 40, 1},  // free and already active: nothing
      {0, 1, 0, true, 0, 0},     // a first start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.unlock) + " unlocked, active " +
                 std::to_string(c.active));
    GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kCoins, c.coins}, {keys::kUnlockLevels, c.unlock},
                       {keys::kBazokaActivated, c.active}});
    h.load();
    const size_t events = GamePlayHarness::events().size();
    h.hud().BazokaUpgrade();
    EXPECT_EQ(h.active("popUp"), c.popUp);
    EXPECT_EQ(Prefs::getInt(keys::kCoins), c.coinsAfter);
    EXPECT_EQ(Prefs::getInt(keys::kBazokaActivated), c.activeAfter);
    EXPECT_EQ(h.label("coinsText").text, std::to_string(c.coinsAfter));
    const bool activatedNow = c.active == 0 && c.activeAfter == 1;
    EXPECT_EQ(Prefs::getInt(keys::kBazokaImage), activatedNow ? 1 : 0);
    EXPECT_EQ(GamePlayHarness::events().size(), events) << "the bazooka button sends nothing";
    if (activatedNow) {
      EXPECT_FALSE(h.obj("bazokaImage")->activeSelf());
      EXPECT_FALSE(h.obj("lockedImage")->activeSelf());
    }
    if (c.popUp) {
      h.hud().OK();
      EXPECT_FALSE(h.active("popUp"));
      EXPECT_EQ(GamePlayHarness::events().back(), "ClickOK");
    }
  }
}

// The picture goes with the first activation only; a later scene shows it
// as the scene gives it.
TEST(Upgrades, TheBazookaPictureGoesOnce) {
  GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kUnlockLevels, 4}, {keys::kBazokaImage, 1}});
  h.load();
  h.obj("upgradeShelf")->setActive(true);
  h.hud().BazokaUpgrade();
  EXPECT_EQ(Prefs::getInt(keys::kBazokaActivated), 1);
  EXPECT_TRUE(h.obj("bazokaImage")->activeSelf());
}

TEST(Upgrades, TheLockComesOffWith25CoinsOrAFourthMission) {
  struct Case {
    int coins, unlock;
    bool locked;
  };
  for (const Case c : {Case{24, 3, true}, Case{25, 3, false}, Case{0, 4, false}}) {
    GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kCoins, c.coins}, {keys::kUnlockLevels, c.unlock}});
    h.load();
    h.engine().frame(0.01f);
    EXPECT_EQ(h.obj("lockedImage")->activeSelf(), c.locked) << c.coins << " coins, " << c.unlock << " unlocked";
  }
  // Once off it stays off, even when the coins are spent again.
  GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kCoins, 25}, {keys::kUnlockLevels, 2}});
  h.load();
  h.engine().frame(0.01f);
  h.hud().gunUpgrade();
  h.engine().frame(0.01f);
  EXPECT_FALSE(h.obj("lockedImage")->activeSelf());
}

TEST(Upgrades, ARewardedVideoCreditsOneCoin) {
  for (int32_t coins : {0, 7, INT32_MAX}) {
    GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kCoins, coins}});
    h.load();
    h.hud().RewardedVideoCallBack();
    const int32_t want = coins == INT32_MAX ? coins : coins + 1;
    EXPECT_EQ(Prefs::getInt(keys::kCoins), want);
    EXPECT_EQ(h.label("coinsText").text, std::to_string(want));
  }
}

// The shelf stands beside the pause and the win dialog, and goes with them.
TEST(Upgrades, TheShelfShowsWithThePauseAndWinDialogs) {
  GamePlayHarness h({{keys::kStoryBox, 1}});
  h.load();
  h.hud().HelpOK();
  h.engine().frame(0.01f);
  EXPECT_FALSE(h.active("upgradeShelf"));
  h.hud().PauseGame();
  h.engine().frame(0.01f);
  EXPECT_TRUE(h.active("upgradeShelf"));
  EXPECT_TRUE(h.active("gunUpgrade"));
  h.hud().ResumeGame();
  h.engine().frame(0.01f);
  EXPECT_FALSE(h.active("upgradeShelf"));
  h.hud().GameOverUI(false);
  h.engine().frame(0.01f);
  EXPECT_FALSE(h.active("upgradeShelf")) << "a lost mission offers no shop";
  GamePlayHarness w({{keys::kStoryBox, 1}});
  w.load();
  w.hud().GameOverUI(true);
  w.engine().frame(0.01f);
  EXPECT_TRUE(w.active("upgradeShelf"));
  EXPECT_TRUE(w.active("BazokaUpgrade"));
}

}  // namespace
}  // namespace game
