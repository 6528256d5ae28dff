#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Damage.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/PlaneScript.h"
#include "game/scenes/EnemyPrefabs.h"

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
  EXPECT_EQ(spawnEnemy(kit, "dragon", "T-dragon", group.transform(), {}, 0), nullptr);
  EXPECT_TRUE(eng::Log::contains("dragon", eng::LogLevel::Error));
  e.frame(0.02f);
  EXPECT_EQ(group.transform().childCount(), 4u);
  EXPECT_FALSE(eng::Log::contains("misses a reference", eng::LogLevel::Error));
}

}  // namespace
}  // namespace game
