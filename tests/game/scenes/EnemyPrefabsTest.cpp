/*
 * Spawns the four kinds of enemy from a kit and checks the structure and numbers that the combat
 * components depend on. The kit carries the stats by kind, parseEnemyStats fills them from text,
 * and spawnEnemy turns a kind's name into an object below a group, or into null when it cannot. A
 * soldier has its gun on the root, an aircraft has a PlaneScript, and turrets and vehicles carry
 * the gun on a part that vehicleShooter finds. The log is shared between tests, so those that read
 * it clear it first.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Damage.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/PlaneScript.h"
#include "game/scenes/EnemyPrefabs.h"
#include "engine/ui/Slider.h"
#include "tests/game/DataFolder.h"

namespace game {
namespace {

TEST(EnemyPrefabs, EveryKindIsWiredTheWayTheGunsAndMissilesLookForIt) {
  eng::Log::setEcho(false);
  eng::Log::clear();
  eng::Engine e;
  eng::installPhysics(e);
  const EnemyKit kit = makeEnemyKit();
  eng::GameObject& group = e.create("Mission1");
  struct Case {
    const char* kind;
    const char* rootTag;
    // True where the gun sits on a part below the root. The root is then tagged "car", and the
    // gun's own object carries "Enemy".
    bool mounted;
  };
  for (const Case& c : {Case{"soldier", "Enemy", false}, Case{"turret", "car", true}, Case{"vehicle", "car", true},
                        Case{"aircraft", "Enemy", false}}) {
    eng::GameObject* go = spawnEnemy(kit, c.kind, std::string("T-") + c.kind, group.transform(), {5, 0, 5}, 90);
    ASSERT_NE(go, nullptr) << c.kind;
    EXPECT_EQ(go->tag(), c.rootTag) << c.kind;
    EXPECT_EQ(go->transform().parent(), &group.transform()) << c.kind;
    EXPECT_NEAR(go->transform().eulerAngles().y, 90.0f, 1e-3) << c.kind;
    if (c.mounted) {
      EnemyFireGrounded* gun = vehicleShooter(*go);
      ASSERT_NE(gun, nullptr) << c.kind;
      EXPECT_EQ(gun->gameObject().tag(), "Enemy");
      EXPECT_NE(go->getComponent<eng::Rigidbody>(), nullptr) << c.kind;
      // The death push and removal work on the object two levels above the gun.
      EXPECT_EQ(&gun->transform().parent()->parent()->gameObject(), go);
    } else if (std::string(c.kind) == "soldier") {
      EXPECT_NE(go->getComponent<EnemyFireGrounded>(), nullptr);
    } else {
      EXPECT_NE(go->getComponent<PlaneScript>(), nullptr);
    }
  }
  // An unknown kind gives null and an error naming it. The child count of 4 further down shows
  // that nothing half built stays in the group.
  EXPECT_EQ(spawnEnemy(kit, "dragon", "T-dragon", group.transform(), {}, 0), nullptr);
  EXPECT_TRUE(eng::Log::contains("dragon", eng::LogLevel::Error));
  // A frame lets the components begin their work, so that a reference left unset has had its
  // chance to be reported before the log is searched.
  e.frame(0.02f);
  EXPECT_EQ(group.transform().childCount(), 4u);
  EXPECT_FALSE(eng::Log::contains("misses a reference", eng::LogLevel::Error));
}

// Each kind's stats from the enemies file reach the components that use them.
TEST(EnemyPrefabs, TheStatsOfTheFileReachEachKind) {
  eng::Log::setEcho(false);
  eng::Log::clear();
  eng::Engine e;
  eng::installPhysics(e);
  EnemyKit kit = makeEnemyKit();
  std::string error;
  // The digits tell the numbers apart: the first gives the kind and the second the stat, so 21 is
  // the turret's health and 32 the vehicle's range. A value that lands in the wrong kind or field
  // cannot match by chance. The stats must be in the kit before anything is spawned from it.
  ASSERT_TRUE(parseEnemyStats(R"({"kinds": {
      "soldier": {"health": 11, "range": 12, "fireRate": 1.3, "soundRate": 1.4, "healthBarHeight": 1.5},
      "turret": {"health": 21, "range": 22, "fireRate": 2.3, "soundRate": 2.4, "healthBarHeight": 2.5, "mass": 26},
      "vehicle": {"health": 31, "range": 32, "fireRate": 3.3, "soundRate": 3.4, "healthBarHeight": 3.5, "mass": 36},
      "aircraft": {"health": 41, "healthBarHeight": 4.5}}})",
                              kit.stats, error))
      << error;
  eng::GameObject& group = e.create("Mission1");
  struct Case {
    const char* kind;
    // Zero stands for a stat the kind does not have, such as an aircraft's range or a soldier's
    // mass.
    float health, range, fireRate, soundRate, barHeight, mass;
  };
  for (const Case& c : {Case{"soldier", 11, 12, 1.3f, 1.4f, 1.5f, 0}, Case{"turret", 21, 22, 2.3f, 2.4f, 2.5f, 26},
                        Case{"vehicle", 31, 32, 3.3f, 3.4f, 3.5f, 36}, Case{"aircraft", 41, 0, 0, 0, 4.5f, 0}}) {
    SCOPED_TRACE(c.kind);
    eng::GameObject* go = spawnEnemy(kit, c.kind, std::string("T-") + c.kind, group.transform(), {0, 0, 0}, 0);
    ASSERT_NE(go, nullptr);
    eng::Transform* bar = go->transform().findDeep("HealthCanvas");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->localPosition().y, c.barHeight);
    eng::Slider* slider = bar->findDeep("healthSlider")->gameObject().getComponent<eng::Slider>();
    // The bar's maximum has to equal the health, or a full bar would not mean an unhurt enemy.
    EXPECT_FLOAT_EQ(slider->maxValue(), c.health);
    if (auto* plane = go->getComponent<PlaneScript>()) {
      EXPECT_FLOAT_EQ(plane->enemyHealth, c.health);
      // Aircraft have no gun stats, and going on would fail the gun check below.
      continue;
    }
    EnemyFireGrounded* gun = go->getComponent<EnemyFireGrounded>();
    // Only the soldier's gun is on the root; for the turret and the vehicle the first lookup gives
    // null and the search goes to the mounted part.
    if (!gun) gun = vehicleShooter(*go);
    ASSERT_NE(gun, nullptr);
    EXPECT_FLOAT_EQ(gun->enemyHealth, c.health);
    // A range of 12 arrives as 144, and 22 as 484.
    EXPECT_FLOAT_EQ(gun->maxRange, c.range * c.range);  // kept squared
    EXPECT_FLOAT_EQ(gun->fireRate, c.fireRate);
    EXPECT_FLOAT_EQ(gun->fireRateSound, c.soundRate);
    if (c.mass > 0) {
      EXPECT_FLOAT_EQ(go->getComponent<eng::Rigidbody>()->mass(), c.mass);
    }
  }
}

TEST(EnemyPrefabs, AMalformedStatsFileIsRefusedSayingWhy) {
  // Holds a name and its object without outer braces, so each case can join the fragments in its
  // own way or leave one out.
  const std::string soldier = R"("soldier": {"health": 1, "range": 1, "fireRate": 1, "soundRate": 1, "healthBarHeight": 1})";
  const std::string mounted = R"({"health": 1, "range": 1, "fireRate": 1, "soundRate": 1, "healthBarHeight": 1, "mass": 1})";
  const std::string rest = R"("turret": )" + mounted + R"(, "vehicle": )" + mounted +
                           R"(, "aircraft": {"health": 1, "healthBarHeight": 1})";
  struct Case {
    std::string text;
    const char* says;
  };
  // Each text departs from a valid file in one respect, apart from the first, which is cut short.
  // The aircraft case drops the closing brace of `rest` to slip a "range" into the last object,
  // then closes it again with one brace more.
  const Case cases[] = {
      {"[1, 2", "expected an object with a \"kinds\" object"},
      {R"({"kinds": {)" + soldier + ", " + rest + R"(, "dragon": {"health": 1}}})", "no kind of target \"dragon\""},
      {R"({"kinds": {)" + rest + "}}", "the stats of the soldier are missing"},
      {R"({"kinds": {"soldier": {"health": 1}, )" + rest + "}}", "the soldier needs \"range\""},
      {R"({"kinds": {)" + soldier + ", " + rest.substr(0, rest.size() - 1) + R"(, "range": 5}}})",
       "the aircraft has no stat \"range\""},
      {R"({"kinds": {"soldier": {"health": "lots", "range": 1, "fireRate": 1, "soundRate": 1, "healthBarHeight": 1}, )" +
           rest + "}}",
       "\"health\" is not a number of 0 or more"},
  };
  for (const Case& c : cases) {
    EnemyStatsByKind stats;
    std::string error;
    EXPECT_FALSE(parseEnemyStats(c.text, stats, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // Nothing may be left over from a refused text, even where other kinds in it were complete.
    EXPECT_TRUE(stats.empty());
  }
}

// Without the stats file the log says so once and no target is made; the
// scene goes on.
TEST(EnemyPrefabs, AMissingStatsFileIsOneErrorAndNoTargets) {
  // Takes enemies.json out of the data folder, and must come before makeEnemyKit so that the kit
  // finds no stats.
  testing::DataFolder data({"enemies.json"});
  eng::Log::setEcho(false);
  eng::Log::clear();
  eng::Engine e;
  eng::installPhysics(e);
  const EnemyKit kit = makeEnemyKit();
  eng::GameObject& group = e.create("Mission1");
  for (const char* kind : {"soldier", "turret", "vehicle", "aircraft"})
    EXPECT_EQ(spawnEnemy(kit, kind, std::string("T-") + kind, group.transform(), {}, 0), nullptr) << kind;
  e.frame(0.02f);
  // Four refused spawns together leave a single line, unlike the unknown kind above, which is
  // named in an error of its own.
  ASSERT_EQ(eng::Log::lines().size(), 1u);
  EXPECT_NE(eng::Log::lines()[0].text.find("enemies.json"), std::string::npos);
  EXPECT_EQ(group.transform().childCount(), 0u);
}

}  // namespace
}  // namespace game
