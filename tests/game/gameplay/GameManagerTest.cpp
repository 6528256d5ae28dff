/*
 * Checks how the game manager sets up a scene, handles damage and death, ends a game and feeds the
 * player's body to the minimap. Every test builds a scene through GamePlayHarness from saved
 * preferences, drives it by direct calls and simulated frames, then reads the manager's state and
 * which scene objects are active. HelpOK has to come after the load wherever a test needs the
 * mission running with the robot's body active. Time passes only through frame and run, so the
 * delays are checked against simulated seconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"

#include "game/combat/EnemyFireGrounded.h"
#include "game/gameplay/MiniMap.h"
#include "game/player/CharacterMovement.h"
#include "game/player/CharacterUserControl.h"
#include "game/player/PlayerController.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;

// Objects already marked for destruction are left out, because they can still be listed by the
// engine after their life has ended.
int liveCopies(eng::Engine& e, const std::string& name) {
  int n = 0;
  e.forEachObject([&](const eng::GameObject& g) { n += (g.name() == name && !g.isDestroying()) ? 1 : 0; });
  return n;
}

TEST(GameManagerStart, HealthLevelSetsHealthAndBar) {
  struct Case {
    int healthLevel;
    float expected;  // the scene's base is 120
  };
  for (const Case c : {Case{0, 120}, Case{1, 100}, Case{2, 150}, Case{3, 200}, Case{4, 120}, Case{7, 120}}) {
    GamePlayHarness h({{"healthLevel", c.healthLevel}, {"storyBox", 1}});
    h.build();
    // The base has to be written between build and the first frame, which applies the saved level.
    // Levels 1 to 3 replace it with 100, 150 or 200, while 0, 4 and 7 leave the 120 as it is.
    h.obj("GameManager")->getComponent<GameManager>()->playerHealth = 120.0f;
    h.engine().frame(0.0f);
    SCOPED_TRACE(c.healthLevel);
    EXPECT_FLOAT_EQ(h.gm().playerHealth, c.expected);
    EXPECT_FLOAT_EQ(h.gm().playerHealthSlider->maxValue(), c.expected);
    EXPECT_FLOAT_EQ(h.gm().playerHealthSlider->value(), c.expected);
  }
}

TEST(GameManagerStart, ActivatesTheSavedMissionAndHidesTheBody) {
  struct Case {
    int activeLevel;
    std::string group;
  };
  // 10 is written after the last win: the scene plays the last mission.
  for (const Case& c : {Case{0, "Mission1"}, Case{4, "Mission5"}, Case{9, "Mission10"}, Case{10, "Mission10"}}) {
    GamePlayHarness h({{"ActiveLevel", c.activeLevel}, {"storyBox", 1}});
    h.load();
    SCOPED_TRACE(c.activeLevel);
    // ActiveLevel counts from 0 and the group names from 1, so 4 means Mission5. Going through all
    // ten groups also proves that no second mission is active.
    for (int i = 1; i <= 10; ++i) {
      const std::string g = "Mission" + std::to_string(i);
      EXPECT_EQ(h.active(g), g == c.group) << g;
    }
    EXPECT_FALSE(h.active("RobotBody"));
  }
}

TEST(GameManagerHealth, DamageToExactlyZeroStartsTheDeath) {
  struct Case {
    float damage;
    bool dies;
  };
  // The scene starts with 100 health here: 99.5 leaves 0.5 and the player lives, 100 leaves
  // exactly 0 and kills, 250 leaves -150.
  for (const Case c : {Case{99.5f, false}, Case{100.0f, true}, Case{250.0f, true}}) {
    GamePlayHarness h({{"storyBox", 1}});
    h.load();
    h.gm().ReducePlayerHealth(c.damage);
    SCOPED_TRACE(c.damage);
    EXPECT_EQ(h.gm().dying(), c.dies);
    EXPECT_EQ(h.gm().gameOver, c.dies);
    EXPECT_FLOAT_EQ(h.gm().playerHealth, 100.0f - c.damage);  // not clamped at 0
    EXPECT_EQ(h.active("PauseGame"), !c.dies);                 // controls off
  }
}

TEST(GameManagerHealth, CarAndFootDeathTimings) {
  struct Case {
    bool car;
    float blastLife, loseAfter;
  };
  for (const Case c : {Case{true, 0.5f, 1.0f}, Case{false, 2.0f, 3.0f}}) {
    GamePlayHarness h({{"storyBox", 1}});
    h.load();
    h.gm().robot = !c.car;
    h.gm().car = c.car;
    // The manager takes up a change of body only on a frame. A frame of zero length does that
    // before the fatal hit without using up any of the delays.
    h.engine().frame(0.0f);
    h.gm().ReducePlayerHealth(1000.0f);
    SCOPED_TRACE(c.car ? "car" : "robot");
    // The checks fall 0.05 s either side of each deadline. For the car they come at 0.45 and 0.55
    // s for the blast, then 0.95 and 1.05 s for the dialog; for the robot at 1.95, 2.05, 2.95 and
    // 3.05 s.
    h.run(c.blastLife - 0.05);
    EXPECT_EQ(liveCopies(h.engine(), "blast(Clone)"), 1);
    h.run(0.1);
    EXPECT_EQ(liveCopies(h.engine(), "blast(Clone)"), 0);
    h.run(c.loseAfter - c.blastLife - 0.1);
    EXPECT_FALSE(h.active("gameLoseDailog"));
    h.run(0.1);
    EXPECT_TRUE(h.active("gameLoseDailog"));
    EXPECT_EQ(GamePlayHarness::count("OpenGameLose"), 1);
  }
}

TEST(GameManagerHealth, FootDeathStopsTheRobotsControls) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  eng::GameObject& body = *h.obj("RobotBody");
  auto& control = *body.getComponent<CharacterUserControl>();
  auto& movement = *body.getComponent<CharacterMovement>();
  auto& robot = *body.getComponent<PlayerController>();
  h.hud().HelpOK();
  h.engine().frame(0.02f);
  h.gm().ReducePlayerHealth(100.0f);
  EXPECT_FALSE(control.enabled());
  EXPECT_FALSE(movement.enabled());
  EXPECT_FALSE(robot.enabled());
  // activeSelf reads the button's own flag, so a hidden parent cannot make this pass.
  for (const char* b : {"PauseGame", "playerMissileBtn", "carMissileBtn"}) EXPECT_FALSE(h.obj(b)->activeSelf()) << b;
}

// Killed while running, the robot does not glide on at its last speed: it
// comes to rest on the ground within a few metres.
TEST(GameManagerHealth, ADeadRobotComesToRest) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  eng::GameObject& body = *h.obj("RobotBody");
  h.hud().HelpOK();
  h.run(1.0);  // settled on the ground
  auto& rb = *body.getComponent<eng::Rigidbody>();
  const eng::Vec3 start = rb.position();
  h.gm().ReducePlayerHealth(1000.0f);
  // Set after the hit, so the speed has to be lost during the death itself. Unbraked, 6 m/s for
  // 2.5 s would carry the body 15 m, well over the 6 m allowed below.
  rb.setVelocity(body.transform().forward() * 6.0f);  // running when the shot came
  h.run(2.5);
  const eng::Vec3 v = rb.velocity();
  EXPECT_LT(glm::length(eng::Vec3{v.x, 0, v.z}), 0.05f);
  const eng::Vec3 d = rb.position() - start;
  EXPECT_LT(glm::length(eng::Vec3{d.x, 0, d.z}), 6.0f);
  EXPECT_LT(std::abs(v.y), 0.5f) << "at rest on the ground";
}

TEST(GameManagerHealth, SecondFatalHitStartsNothingNew) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  h.gm().ReducePlayerHealth(100.0f);
  h.run(1.0);
  h.gm().ReducePlayerHealth(5.0f);
  EXPECT_FLOAT_EQ(h.gm().playerHealth, -5.0f);
  // The bar stops at its lower end although the health behind it goes on to -5.
  EXPECT_FLOAT_EQ(h.gm().playerHealthSlider->value(), 0.0f);
  // One second in, the first blast is still within its 2 s life, so a second one would make the
  // count 2.
  EXPECT_EQ(liveCopies(h.engine(), "blast(Clone)"), 1);
  // This reaches 3.05 s. Had the second hit restarted the 3 s delay, the dialog would not open
  // before 4 s.
  h.run(2.05);  // 3 s after the first hit
  EXPECT_TRUE(h.active("gameLoseDailog"));
}

TEST(GameManagerEnd, OnlyTheFirstEndReachesTheHud) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  h.gm().GameOver(false);
  // The opposite result comes second, so a later win can neither replace the loss nor pay its
  // coins.
  h.gm().GameOver(true);
  h.gm().GameOver(false);
  EXPECT_TRUE(h.active("gameLoseDailog"));
  EXPECT_FALSE(h.active("gameWinDailog"));
  EXPECT_EQ(GamePlayHarness::count("OpenGameLose"), 1);
  EXPECT_EQ(GamePlayHarness::count("OpenGameWin"), 0);
  EXPECT_EQ(eng::Prefs::getInt("coins"), 0);
}

TEST(GameManagerFrame, PlayerFollowsTheBodyInUseFromTheNextFrame) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  eng::Transform* robotBody = &h.obj("RobotBody")->transform();
  eng::Transform* carBody = &h.obj("CarBody")->transform();
  EXPECT_EQ(h.gm().player.get(), robotBody);
  h.gm().robot = false;
  h.gm().car = true;
  // Changing the flags alone moves nothing; player keeps the old body until a frame has run.
  EXPECT_EQ(h.gm().player.get(), robotBody);
  h.engine().frame(0.02f);
  EXPECT_EQ(h.gm().player.get(), carBody);
  h.gm().robot = true;
  h.gm().car = false;
  h.engine().frame(0.02f);
  EXPECT_EQ(h.gm().player.get(), robotBody);
}

TEST(GameManagerFrame, MiniMapFollowsThePlayerAndShowsTheTargets) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  MiniMap& map = *h.obj("MiniMap")->getComponent<MiniMap>();
  h.hud().HelpOK();  // the zones go, mission 1's three targets stay
  eng::Transform& body = h.obj("RobotBody")->transform();
  // A copy, taken before anything moves, so the placements below stay relative to the original
  // spot.
  const eng::Vec3 target = h.obj("Mission1Target1")->transform().position();
  // The squad stands a few metres apart: their blips are pushed apart, not one dot.
  h.engine().frame(0.02f);
  // An assert, since the loops below index blips 0 to 2.
  ASSERT_EQ(map.visibleBlips(), 3u);
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = i + 1; j < 3; ++j)
      EXPECT_GE(glm::distance(map.blip(i)->rectTransform()->localPosition(), map.blip(j)->rectTransform()->localPosition()),
                map.blipSize)
          << i << " " << j;
  // Facing +X with the target 20 m ahead (its comrades sent far off): its
  // blip is straight up on the map.
  h.obj("Mission1Target2")->transform().setPosition(target + eng::Vec3(0, 0, 100));
  // With both comrades 100 m to the sides, their blips cannot push the first one off the position
  // computed below.
  h.obj("Mission1Target3")->transform().setPosition(target + eng::Vec3(0, 0, -100));
  body.setPositionAndRotation(target - eng::Vec3(20, 0, 0), eng::fromEuler(0, 90, 0));
  h.engine().frame(0.02f);
  EXPECT_EQ(map.target.get(), &body);
  ASSERT_EQ(map.visibleBlips(), 3u);
  const eng::Vec2 p = map.blip(0)->rectTransform()->localPosition();
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  // Distance scales linearly to a radius of 85: 20 m with a range of 100 would give 17.
  EXPECT_NEAR(p.y, 20.0f * (90.0f - 5.0f) / map.range, 1e-3f);
  // Far away, every blip sits at the rim, the three side by side.
  body.setPosition(target + eng::Vec3(0, 0, 5000));
  h.engine().frame(0.02f);
  for (size_t i = 0; i < map.visibleBlips(); ++i) {
    const float fromCentre = glm::length(map.blip(i)->rectTransform()->localPosition());
    EXPECT_LE(fromCentre, 85.0f + 1e-2f);
    // Three blips share one direction here, so keeping them apart may pull one inward by up to two
    // blip sizes.
    EXPECT_GE(fromCentre, 85.0f - 2.0f * map.blipSize);
  }
  // A dead target's blip goes at its death, before the target leaves its group.
  h.obj("Mission1Target3")->getComponent<EnemyFireGrounded>()->enemyHealth = 0.0f;
  // Health is written directly, with no damage call, so the map has to notice the death by itself
  // on this frame.
  h.engine().frame(0.02f);
  EXPECT_EQ(map.visibleBlips(), 2u);
  // And a target taken out of the group.
  h.obj("Mission1Target2")->transform().setParent(nullptr);
  h.engine().frame(0.02f);
  EXPECT_EQ(map.visibleBlips(), 1u);
  // The spare blip still exists and is only switched off, so it can be asked for by index.
  EXPECT_FALSE(map.blip(2)->gameObject().activeSelf());
}

}  // namespace
}  // namespace game
