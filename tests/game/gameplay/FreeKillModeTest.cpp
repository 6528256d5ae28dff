#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/gameplay/FreeKillMode.h"
#include "game/ui/ObjectiveMarkers.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/SceneNames.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;
using eng::Prefs;

// Free kill from a fresh engine, its help confirmed: the robot is out.
struct FreeKill {
  explicit FreeKill(const std::map<std::string, int>& prefs = {{keys::kStoryBox, 1}, {keys::kActiveLevel, 2}})
      : h(prefs) {
    h.engine().loadScene(scenes::kFreeKillMode);
    h.engine().flushSceneLoad();
    h.engine().frame(0.0f);
    h.hud().HelpOK();
    h.engine().frame(0.02f);
  }
  FreeKillMode& mode() { return *h.gm().gameObject().getComponent<FreeKillMode>(); }
  // Kills every target of the group, as a hit of the bazooka would.
  void killAll() {
    std::vector<EnemyFireGrounded*> shooters;
    for (size_t i = 0; i < mode().group->childCount(); ++i)
      mode().group->child(i)->gameObject().getComponentsInChildren<EnemyFireGrounded>(shooters);
    for (EnemyFireGrounded* s : shooters) s->ReduceEnemyHealth(10000.0f);
  }
  GamePlayHarness h;
};

TEST(FreeKillMode, WavesComeAroundThePlayerWithoutACountdown) {
  FreeKill f;
  EXPECT_EQ(f.mode().wave(), 1);
  EXPECT_EQ(f.mode().alive(), 3);
  EXPECT_FALSE(f.h.active("timerObj"));
  EXPECT_FALSE(f.h.active("Mission3"));
  const eng::Vec3 me = f.h.obj("RobotBody")->transform().position();
  for (size_t i = 0; i < f.mode().group->childCount(); ++i) {
    const eng::Vec3 p = f.mode().group->child(i)->position();
    const float d = std::hypot(p.x - me.x, p.z - me.z);
    EXPECT_GE(d, f.mode().ringMin - 0.01f);
    EXPECT_LE(d, f.mode().ringMax + 0.01f);
  }
  f.h.run(5.0, 0.02f);
  EXPECT_EQ(f.mode().wave(), 1) << "no new wave while enough are left";
  // The HUD marks the wave and names no mission.
  EXPECT_EQ(f.h.obj("objectiveMarkers")->getComponent<ObjectiveMarkers>()->visibleMarkers(), 3u);
  EXPECT_FALSE(f.h.active("missionTitle"));
}

// Kills count and the best count is saved; the group never empties, so no
// win dialog and no mission progress.
TEST(FreeKillMode, KillsCountTheBestIsKeptAndTheNextWaveComes) {
  FreeKill f({{keys::kStoryBox, 1}, {keys::kActiveLevel, 2}, {keys::kFreeKillBest, 4}, {keys::kCoins, 6}});
  EXPECT_EQ(f.mode().best(), 4);
  f.h.run(0.1, 0.02f);  // the wave has started
  f.killAll();
  f.h.run(0.1, 0.02f);
  EXPECT_EQ(f.mode().kills(), 3);
  EXPECT_EQ(f.mode().wave(), 2);
  EXPECT_EQ(f.mode().alive(), 4);
  EXPECT_EQ(Prefs::getInt(keys::kFreeKillBest), 4);
  EXPECT_EQ(f.h.label("killsText").text, "Kills 3   Best 4");
  f.killAll();  // the turret of wave 2 leaves its group 1.5 s after its death
  f.h.run(2.0, 0.02f);
  EXPECT_EQ(f.mode().kills(), 7);
  EXPECT_EQ(Prefs::getInt(keys::kFreeKillBest), 7);
  EXPECT_EQ(f.mode().wave(), 3);
  f.h.run(6.0, 0.02f);
  EXPECT_FALSE(f.h.active("gameWinDailog"));
  EXPECT_EQ(Prefs::getInt(keys::kActiveLevel), 2);
  EXPECT_EQ(Prefs::getInt(keys::kCoins), 6);
}

// Destroyed, the player can go again, back to the missions or to the menu.
TEST(FreeKillMode, TheLoseDialogPlaysFreeKillAgain) {
  FreeKill f;
  f.h.gm().ReducePlayerHealth(10000.0f);
  f.h.run(3.5, 0.02f);
  ASSERT_TRUE(f.h.active("gameLoseDailog"));
  EXPECT_EQ(f.h.label("gameLoseDailogTitle").text, "Destroyed");
  const int waves = f.mode().wave();
  f.h.run(3.0, 0.02f);
  EXPECT_EQ(f.mode().wave(), waves) << "no waves after the end";
  EXPECT_TRUE(f.h.active("LoseMainMenu"));
  f.h.obj("LoseRestartGame")->getComponent<eng::Button>()->press();
  for (int i = 0; i < 30 && f.h.hud().loadUnderWay(); ++i) f.h.engine().frame(0.02f);
  EXPECT_EQ(f.h.engine().activeScene()->name(), scenes::kFreeKillMode);
  EXPECT_EQ(GamePlayHarness::count("ClickFreeKillRestart"), 1);
}

}  // namespace
}  // namespace game
