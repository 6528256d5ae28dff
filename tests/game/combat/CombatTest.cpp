#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/content/Animations.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/ProgressStore.h"
#include "game/combat/CombatEvents.h"
#include "game/combat/CopyPool.h"
#include "game/combat/Damage.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/HitScript.h"
#include "game/combat/MissileMover.h"
#include "game/combat/MoverBullet.h"
#include "game/combat/PlaneScript.h"
#include "game/gameplay/GameManager.h"
#include "tests/engine/EngineFixture.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class CombatTest : public eng::testing::EngineFixture {
 protected:
  void SetUp() override {
    installPhysicsAndAnimation();
    flatGround("Ground");
    player = &e.create("Robot");
    player->setTag("Player");
    player->addComponent<eng::BoxCollider>().setSize({1, 2, 1});
    eng::GameObject& managerObj = e.create("Manager");
    gm = &managerObj.addComponent<GameManager>();
    gm->playyers = {&player->transform()};
    gm->players = {player};
    group = &e.create("Objectives");
    gm->objectives = {group};
    e.frame(kDt);
    player->setActive(true);  // the manager hides the body until a mission starts
    bulletTemplate = &e.createTemplate("Bullet");
    blastTemplate = &e.createTemplate("Blast");
  }

  // A soldier (animated) or a mounted gun (unanimated, two levels under a
  // "car" root with a rigid body), in the objective group, at `pos`.
  EnemyFireGrounded& shooter(const eng::Vec3& pos, bool animated, float health = 100) {
    eng::Transform* parent = &group->transform();
    if (!animated) {
      vehicle = &e.create("Vehicle", parent);
      vehicle->setTag("car");
      vehicle->transform().setPosition(pos);
      vehicle->addComponent<eng::Rigidbody>().setMass(20);
      vehicle->addComponent<eng::BoxCollider>().setSize({3, 1, 4});
      eng::GameObject& hull = e.create("Hull", &vehicle->transform());
      e.create("WheelA", &hull.transform());
      e.create("WheelB", &hull.transform());
      parent = &hull.transform();
    }
    eng::GameObject& go = e.create(animated ? "Soldier" : "Gun", parent);
    go.setTag("Enemy");
    go.transform().setPosition(pos + eng::Vec3(0, animated ? 0 : 1.5f, 0));
    if (animated) go.addComponent<eng::Animator>().setController(animations::soldier());
    go.addComponent<eng::BoxCollider>().setSize({0.8f, 1.8f, 0.8f});
    eng::GameObject& muzzle = e.create("Muzzle", &go.transform());
    muzzle.transform().setLocalPosition({0, 0.5f, 0.6f});
    eng::GameObject& canvas = e.create("HealthCanvas", &go.transform());
    auto& slider = canvas.addComponent<eng::Slider>();
    slider.setMaxValue(health);
    auto& s = go.addComponent<EnemyFireGrounded>();
    s.bullet = bulletTemplate;
    s.bulletSpawnLocation = &muzzle.transform();
    s.mainCanvas = &canvas;
    s.healthSlider = &slider;
    s.blast = blastTemplate;
    s.enemyHealth = health;
    s.maxRange = 2500;
    s.fireRate = 1;
    s.explosivePosition = &go.transform();
    return s;
  }

  int count(const std::string& name) const {
    int n = 0;
    e.forEachObject([&](const eng::GameObject& g) { n += g.name() == name && !g.isDestroying() ? 1 : 0; });
    return n;
  }
  eng::GameObject* player = nullptr;
  eng::GameObject* group = nullptr;
  eng::GameObject* vehicle = nullptr;
  eng::GameObject* bulletTemplate = nullptr;
  eng::GameObject* blastTemplate = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(CombatTest, RangeIsStrictlyBelowMaxRange) {
  for (float distance : {50.0f, 49.9f}) {
    EnemyFireGrounded& s = shooter({0, 0, distance}, true);
    run(1.2f);  // the first shot waits for a game time past 0 + fireRate
    EXPECT_EQ(s.engaging(), distance < 50.0f) << distance;
    EXPECT_EQ(count("Bullet(Clone)") > 0, distance < 50.0f) << distance;
    e.destroy(s.gameObject());
    e.frame(kDt);
  }
}

TEST_F(CombatTest, ShotsAreMoreThanTwiceTheFireRateApartAndHitThePlayer) {
  shooter({0, 0, 20}, true);
  std::vector<double> shots;
  int seen = 0;
  while (eng::Time::time() < 7.0) {
    e.frame(kDt);
    if (count("Bullet(Clone)") > seen) {
      seen = count("Bullet(Clone)");
      shots.push_back(eng::Time::time());
    }
  }
  ASSERT_GE(shots.size(), 3u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_GT(shots[i] - shots[i - 1], 2.0) << i;
  EXPECT_FLOAT_EQ(gm->playerHealth, 100.0f - static_cast<float>(shots.size()));
}

TEST_F(CombatTest, AWallStopsTheShotButNotTheBullet) {
  eng::GameObject& wall = e.create("Wall");
  wall.transform().setPosition({0, 0.5f, 10});
  wall.addComponent<eng::BoxCollider>().setSize({10, 5, 1});
  shooter({0, 0, 20}, true);
  run(3.5f);
  EXPECT_GE(count("Bullet(Clone)"), 2);
  EXPECT_FLOAT_EQ(gm->playerHealth, 100.0f);
}

TEST_F(CombatTest, TwentyHealthDiesAtTheSecondHitAndAsksForOneCheck) {
  EnemyFireGrounded& s = shooter({0, 0, 80}, true, 20);
  run(0.1f);
  s.ReduceEnemyHealth(10);
  EXPECT_FALSE(s.isDead());
  EXPECT_FALSE(gm->isInvoking("checkAfterWait"));
  s.ReduceEnemyHealth(10);
  EXPECT_TRUE(s.isDead());
  EXPECT_TRUE(gm->isInvoking("checkAfterWait"));
  EXPECT_EQ(s.transform().parent(), nullptr);  // left the objective group at once
  EXPECT_EQ(count("Blast(Clone)"), 1);
  run(1.0f);
  s.ReduceEnemyHealth(10);
  EXPECT_FLOAT_EQ(s.enemyHealth, -10.0f);
  EXPECT_EQ(count("Blast(Clone)"), 1);
  run(1.1f);  // the check of the first death, not re-scheduled by the third hit
  EXPECT_FALSE(gm->isInvoking("checkAfterWait"));
  EXPECT_TRUE(gm->isInvoking("WinDelay"));
}

TEST_F(CombatTest, MissileOnAVehicleRootDeals500AndTheRootGoesIn1Point5Seconds) {
  EnemyFireGrounded& s = shooter({0, 0.5f, 10}, false, 500);
  eng::Ref<eng::GameObject> root = vehicle;
  eng::GameObject& missile = e.createTemplate("Missile");
  missile.addComponent<eng::Rigidbody>().setUseGravity(false);
  missile.addComponent<eng::SphereCollider>().setRadius(0.2f);
  auto& mover = missile.addComponent<MissileMover>();
  mover.Lifetime = 5;
  mover.Speed = 20;
  mover.damage = 10;
  mover.collisionEffect = blastTemplate;
  e.instantiate(missile, {0, 0.8f, 5}, eng::Quat(1, 0, 0, 0));
  for (int i = 0; i < 120 && !s.isDead(); ++i) e.frame(kDt);
  ASSERT_TRUE(s.isDead());
  EXPECT_FLOAT_EQ(s.enemyHealth, 0.0f);  // 500 whatever the missile's damage
  EXPECT_EQ(root->tag(), "Finish");
  EXPECT_EQ(count("Missile(Clone)"), 0);
  e.frame(kDt);  // the push is a force over the next physics step
  EXPECT_GT(glm::length(root->getComponent<eng::Rigidbody>()->velocity()), 0.1f);
  run(1.35f);
  EXPECT_TRUE(root);
  run(0.2f);
  EXPECT_FALSE(root);
}

TEST_F(CombatTest, OneRuleDealsEachWeaponsHitByTheTouchedTag) {
  // Health deep enough that no case kills anything.
  EnemyFireGrounded& soldier = shooter({-10, 0, 40}, true, 5000);
  EnemyFireGrounded& vehicleGun = shooter({0, 0.5f, 40}, false, 5000);
  eng::GameObject& vehicleRoot = *vehicle;
  EnemyFireGrounded& wreckGun = shooter({10, 0.5f, 40}, false, 5000);
  eng::GameObject& wreck = *vehicle;
  wreck.setTag("Finish");  // a vehicle already blown up
  eng::GameObject& jet = e.create("Jet", &group->transform());
  jet.setTag("Enemy");
  auto& aircraft = jet.addComponent<PlaneScript>();
  aircraft.enemyHealth = 5000;
  eng::GameObject& rock = e.create("Rock");
  gm->playerHealth = 5000;

  struct Case {
    const char* what;
    eng::GameObject* touched;
    HitDamage weapon;
    HitKind kind;
    float* health;  // the health the hit should take from
    float loss;
  };
  const Case cases[] = {
      {"gun on a soldier", &soldier.gameObject(), hits::kRobotGun, HitKind::GroundShooter, &soldier.enemyHealth, 10},
      {"gun on an aircraft", &jet, hits::kRobotGun, HitKind::Aircraft, &aircraft.enemyHealth, 50},
      {"gun on a vehicle", &vehicleRoot, hits::kRobotGun, HitKind::Vehicle, &vehicleGun.enemyHealth, 10},
      {"gun on the vehicle's own gun", &vehicleGun.gameObject(), hits::kRobotGun, HitKind::GroundShooter,
       &vehicleGun.enemyHealth, 10},
      {"gun on the player", player, hits::kRobotGun, HitKind::None, &gm->playerHealth, 0},
      {"missile on a soldier", &soldier.gameObject(), hits::missile(35), HitKind::GroundShooter, &soldier.enemyHealth,
       35},
      {"missile on an aircraft", &jet, hits::missile(35), HitKind::Aircraft, &aircraft.enemyHealth, 35},
      {"missile on a vehicle", &vehicleRoot, hits::missile(35), HitKind::Vehicle, &vehicleGun.enemyHealth, 500},
      {"missile on a wreck", &wreck, hits::missile(35), HitKind::None, &wreckGun.enemyHealth, 0},
      {"missile on the player", player, hits::missile(35), HitKind::Player, &gm->playerHealth, 35},
      {"missile on scenery", &rock, hits::missile(35), HitKind::None, &gm->playerHealth, 0},
      {"enemy shot on the player", player, hits::enemyShot(1), HitKind::Player, &gm->playerHealth, 1},
      {"enemy shot on a comrade", &soldier.gameObject(), hits::enemyShot(1), HitKind::None, &soldier.enemyHealth, 0},
      {"deadly ground on the player", player, hits::kLethal, HitKind::Player, &gm->playerHealth, 1000},
      {"deadly ground under a soldier", &soldier.gameObject(), hits::kLethal, HitKind::None, &soldier.enemyHealth, 0},
  };
  for (const Case& c : cases) {
    const float before = *c.health;
    EXPECT_EQ(applyHit(*c.touched, c.weapon), c.kind) << c.what;
    EXPECT_FLOAT_EQ(before - *c.health, c.loss) << c.what;
  }
}

TEST_F(CombatTest, AircraftHitTwiceAtZeroDiesTwice) {
  eng::GameObject& jet = e.create("Jet", &group->transform());
  jet.setTag("Enemy");
  auto& p = jet.addComponent<PlaneScript>();
  p.enemyHealth = 50;
  p.blast = blastTemplate;
  p.ReduceEnemyHealth(50);
  p.ReduceEnemyHealth(50);
  EXPECT_EQ(count("Blast(Clone)"), 2);
  EXPECT_EQ(jet.transform().parent(), nullptr);
  EXPECT_TRUE(gm->isInvoking("checkAfterWait"));
}

TEST_F(CombatTest, AHiddenPlayerIsNotShotAt) {
  shooter({0, 0, 20}, true);
  player->setActive(false);
  run(3.0f);
  EXPECT_EQ(count("Bullet(Clone)"), 0);
  player->setActive(true);
  run(1.2f);
  EXPECT_GE(count("Bullet(Clone)"), 1);
}

TEST_F(CombatTest, GameOverHaltsEveryShooter) {
  EnemyFireGrounded& a = shooter({0, 0, 20}, true);
  EnemyFireGrounded& b = shooter({10, 0, 20}, true);
  run(0.5f);
  ASSERT_TRUE(a.gameObject().getComponent<eng::Animator>()->getBool("Shoot"));
  gm->gameOver = true;
  e.frame(kDt);
  const int shots = count("Bullet(Clone)");
  run(5.0f);
  EXPECT_EQ(count("Bullet(Clone)"), shots);
  EXPECT_FALSE(a.gameObject().getComponent<eng::Animator>()->getBool("Shoot"));
  EXPECT_FALSE(b.gameObject().getComponent<eng::Animator>()->getBool("Shoot"));
}

TEST_F(CombatTest, ATrapTouchedTwiceFiresOnceAndLosesAfterThreeQuarters) {
  eng::GameObject& trap = e.create("Trap");
  trap.transform().setPosition({0, 0, 3});
  auto& h = trap.addComponent<HitScript>();
  h.blast = blastTemplate;
  e.frame(kDt);
  eng::Collision touch;
  touch.gameObject = player;
  h.onCollisionEnter(touch);
  h.onCollisionEnter(touch);
  EXPECT_EQ(count("Blast(Clone)"), 1);
  EXPECT_FALSE(player->activeSelf());
  EXPECT_FLOAT_EQ(gm->playerHealth, 0.0f);  // the bar shows what the blast took
  run(0.7f);
  EXPECT_FALSE(gm->endShown());
  run(0.1f);
  EXPECT_TRUE(gm->endShown());
  EXPECT_FALSE(trap.activeSelf());
}

TEST_F(CombatTest, MoverBulletVanishesAtFirstContactWithoutDamage) {
  eng::GameObject& b = e.createTemplate("Slug");
  b.addComponent<eng::Rigidbody>().setUseGravity(false);
  b.addComponent<eng::SphereCollider>().setRadius(0.1f);
  b.addComponent<MoverBullet>().Lifetime = 3;
  b.getComponent<MoverBullet>()->Speed = 30;
  e.instantiate(b, {0, 1, 6}, eng::fromEuler(0, 180, 0));  // flying at the player
  run(0.5f);
  EXPECT_EQ(count("Slug(Clone)"), 0);
  EXPECT_FLOAT_EQ(gm->playerHealth, 100.0f);
}

// A pooled shot goes back at its first contact and when its lifetime ends,
// instead of being destroyed, and the next take reuses it: at the new pose,
// launched again along its new heading. Other objects are not the pool's.
TEST_F(CombatTest, PooledBulletsGoBackAndAreLaunchedAgain) {
  eng::GameObject& b = e.createTemplate("Slug");
  b.addComponent<eng::Rigidbody>().setUseGravity(false);
  b.addComponent<eng::SphereCollider>().setRadius(0.1f);
  b.addComponent<MoverBullet>().Lifetime = 1;
  b.getComponent<MoverBullet>()->Speed = 30;
  eng::GameObject& first = CopyPool::take(b, {0, 1, 6}, eng::fromEuler(0, 180, 0));  // at the player
  run(0.5f);
  EXPECT_TRUE(CopyPool::holds(first));
  EXPECT_FALSE(first.activeSelf());  // hit the robot, back in the pool
  EXPECT_EQ(CopyPool::idleCount(b), 1u);
  EXPECT_FLOAT_EQ(gm->playerHealth, 100.0f);

  eng::GameObject& again = CopyPool::take(b, {20, 1, 0}, eng::fromEuler(0, 90, 0));  // away along +x
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(again.activeSelf());
  EXPECT_EQ(CopyPool::idleCount(b), 0u);
  run(0.25f);
  EXPECT_GT(again.transform().position().x, 24.0f);  // 30 m/s for a quarter second
  run(1.0f);
  EXPECT_FALSE(again.activeSelf());  // its second lifetime is over: back, not destroyed
  EXPECT_EQ(count("Slug(Clone)"), 1);
  EXPECT_EQ(CopyPool::idleCount(b), 1u);

  EXPECT_FALSE(CopyPool::giveBack(*player));
  EXPECT_TRUE(player->activeSelf());
}

// An effect taken for a time plays out and goes back by itself; the next blast
// reuses it, switched on again (so its particles and sound start over).
TEST_F(CombatTest, ABlastTakenForATimeGoesBackAndIsReused) {
  eng::GameObject& first = CopyPool::takeFor(2.0f, *blastTemplate, {1, 0, 1}, eng::Quat(1, 0, 0, 0));
  run(1.0f);
  EXPECT_TRUE(first.activeSelf());
  run(1.5f);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_EQ(CopyPool::idleCount(*blastTemplate), 1u);
  eng::GameObject& second = CopyPool::takeFor(2.0f, *blastTemplate, {5, 0, 5}, eng::Quat(1, 0, 0, 0));
  EXPECT_EQ(&second, &first);
  EXPECT_TRUE(second.activeSelf());
  EXPECT_FLOAT_EQ(second.transform().position().x, 5.0f);
  run(1.0f);
  EXPECT_TRUE(second.activeSelf());  // its time starts again at each take
  EXPECT_EQ(count("Blast(Clone)"), 1);
}

// The fight's cues hang on these events, so each real hit, kill and hurt is
// told exactly once: a miss, a weapon that does not hurt its target, a shot
// into the dead, and damage to a dead player tell nothing.
TEST_F(CombatTest, EachHitKillAndHurtIsToldOnce) {
  CombatEvents& events = CombatEvents::current();
  using K = CombatEventKind;
  EnemyFireGrounded& soldier = shooter({-10, 0, 40}, true, 20);
  eng::GameObject& jet = e.create("Jet", &group->transform());
  jet.setTag("Enemy");
  jet.addComponent<PlaneScript>().enemyHealth = 50;
  eng::GameObject& rock = e.create("Rock");
  std::vector<CombatEvent> heard;
  eng::GameObject& ear = e.create("Ear");
  events.listen(ear.addComponent<eng::AudioListener>(), [&](const CombatEvent& ev) { heard.push_back(ev); });

  struct Case {
    const char* what;
    eng::GameObject* touched;
    HitDamage weapon;
    int hits, kills;  // told after this shot, in all
  };
  const Case cases[] = {
      {"gun on scenery", &rock, hits::kRobotGun, 0, 0},
      {"car gun on an aircraft", &jet, hits::kCarGun, 0, 0},
      {"gun on a soldier", &soldier.gameObject(), hits::kRobotGun, 1, 0},
      {"the killing tick", &soldier.gameObject(), hits::kRobotGun, 2, 1},
      {"a tick into the dead", &soldier.gameObject(), hits::kRobotGun, 2, 1},
      {"gun on an aircraft, a kill", &jet, hits::kRobotGun, 3, 2},
      {"a missile into the dead aircraft", &jet, hits::missile(35), 3, 2},
  };
  for (const Case& c : cases) {
    applyHit(*c.touched, c.weapon);
    EXPECT_EQ(events.count(K::Hit), c.hits) << c.what;
    EXPECT_EQ(events.count(K::Kill), c.kills) << c.what;
  }
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().kind, K::Kill);
  EXPECT_NEAR(glm::length(*heard.back().where - jet.transform().position()), 0.0f, 1e-3f);
  EXPECT_EQ(events.count(K::Hurt), 0);

  // A soldier's real shot hurts the player once per shot, from its muzzle.
  EnemyFireGrounded& gunner = shooter({0, 0, 20}, true);
  while (events.count(K::Hurt) == 0 && eng::Time::time() < 5.0) e.frame(kDt);
  ASSERT_EQ(events.count(K::Hurt), 1);
  EXPECT_LT(glm::length(*heard.back().where - gunner.bulletSpawnLocation->position()), 0.5f);
  gunner.gameObject().setActive(false);

  // Health crossing the low mark (a quarter of the 100 it started with) is
  // told once each way down; death once, and a dead player is not hurt again.
  gm->playerHealth = 100.0f;
  const int hurts = events.count(K::Hurt);
  for (float damage : {70.0f, 4.0f, 1.0f, 5.0f}) gm->ReducePlayerHealth(damage);
  EXPECT_EQ(events.count(K::LowHealth), 1);
  EXPECT_TRUE(events.low());
  EXPECT_EQ(events.count(K::Hurt), hurts + 4);
  gm->ReducePlayerHealth(20.0f);
  gm->ReducePlayerHealth(20.0f);
  EXPECT_EQ(events.count(K::Died), 1);
  EXPECT_EQ(events.count(K::Hurt), hurts + 5);
  EXPECT_FALSE(events.low());
  EXPECT_EQ(events.count(K::HealthBack), 0);
}

// The low mark is a share of full health; health that rises over it again
// is told once.
TEST(CombatEventsRule, TheLowMarkIsAQuarterOfFullHealth) {
  eng::Engine engine;
  CombatEvents& events = CombatEvents::current();
  using K = CombatEventKind;
  events.playerHealth(51.0f, 200.0f);
  EXPECT_FALSE(events.low());
  events.playerHealth(50.0f, 200.0f);
  EXPECT_TRUE(events.low());
  events.playerHealth(40.0f, 200.0f);
  events.playerHealth(120.0f, 200.0f);
  EXPECT_FALSE(events.low());
  EXPECT_EQ(events.count(K::LowHealth), 1);
  EXPECT_EQ(events.count(K::HealthBack), 1);
}

}  // namespace
}  // namespace game
