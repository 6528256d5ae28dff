#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/automation/StateProbe.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/Damage.h"
#include "game/combat/PlaneScript.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

// The state probe finds each target's health where the game keeps it, in the
// real gameplay scene, inactive mission groups included.
TEST(HealthProbe, EveryTargetAndThePlayersBodiesReadTheirLiveHealth) {
  testing::GamePlayHarness h;
  h.load();
  eng::Engine& e = h.engine();
  auto health = [&](const std::string& name) -> std::optional<float> {
    eng::GameObject* go = h.obj(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? eng::probeHealth(e, *go) : std::nullopt;
  };

  // A soldier and an aircraft keep their own; a mounted gun keeps its turret's
  // or vehicle's, the object the mission counts.
  EnemyFireGrounded& soldier = *h.obj("Mission1Target1")->getComponent<EnemyFireGrounded>();
  EnemyFireGrounded& turret = *vehicleShooter(*h.obj("Mission2Target1"));
  EnemyFireGrounded& vehicle = *vehicleShooter(*h.obj("Mission3Target1"));
  PlaneScript& plane = *h.obj("Mission4Target1")->getComponent<PlaneScript>();
  soldier.ReduceEnemyHealth(5);
  turret.ReduceEnemyHealth(6);
  vehicle.ReduceEnemyHealth(7);
  plane.ReduceEnemyHealth(8);
  EXPECT_EQ(health("Mission1Target1"), soldier.enemyHealth);
  EXPECT_EQ(health("Mission2Target1"), turret.enemyHealth);
  EXPECT_EQ(eng::probeHealth(e, turret.gameObject()), turret.enemyHealth);
  EXPECT_EQ(health("Mission3Target1"), vehicle.enemyHealth);
  EXPECT_EQ(health("Mission4Target1"), plane.enemyHealth);
  EXPECT_GT(plane.enemyHealth, 0.0f);

  // One health for the player, whichever body; nothing for what holds none,
  // nor for the groups above a soldier.
  h.gm().ReducePlayerHealth(15);
  for (const char* name : {"RobotBody", "CarBody", "GameManager"}) EXPECT_EQ(health(name), h.gm().playerHealth) << name;
  for (const char* name : {"Objectives", "Mission1", "MiniMap", "CameraRig"}) EXPECT_EQ(health(name), std::nullopt) << name;
}

}  // namespace
}  // namespace game
