// An enemy killed in a mission: its wreck goes dark and burns until it is
// taken away, and the camera jolts when the kill is near, not when it is far.
#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/ParticleStream.h"
#include "engine/render/MeshRenderer.h"
#include "game/cameras/ImpactShake.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/combat/PlaneScript.h"
#include "game/gameplay/ProgressKeys.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

std::vector<eng::MeshRenderer*> renderers(eng::Transform& t) {
  std::vector<eng::MeshRenderer*> out;
  for (eng::Component* c : t.gameObject().components())
    if (auto* r = dynamic_cast<eng::MeshRenderer*>(c)) out.push_back(r);
  for (eng::Transform* child : t.children())
    for (eng::MeshRenderer* r : renderers(*child)) out.push_back(r);
  return out;
}

TEST(KillEffect, TheWreckDarkensAndBurnsAndANearKillJoltsTheCamera) {
  testing::GamePlayHarness h({{keys::kStoryBox, 1}});
  h.load();
  h.hud().HelpOK();
  h.run(1.0);
  std::vector<EnemyFireGrounded*> guns;
  h.engine().findObjectsOfType(guns);
  ASSERT_GE(guns.size(), 2u);
  auto& jolt = *h.obj("CameraBoom")->getComponent<ImpactShake>();
  const eng::Transform& lens = h.obj("MainCamera")->transform();
  struct Case {
    float distance;
    bool jolts;
  };
  const Case cases[] = {{10.0f, true}, {120.0f, false}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].distance);
    EnemyFireGrounded& gun = *guns[i];
    eng::GameObject& wreck = gun.gameObject();
    wreck.transform().setPosition(lens.position() + lens.forward() * cases[i].distance);
    std::vector<float> before;
    for (eng::MeshRenderer* r : renderers(wreck.transform())) before.push_back(r->material.color.r);
    ASSERT_FALSE(before.empty());
    gun.ReduceEnemyHealth(10000.0f);
    h.engine().frame(0.02f);
    const std::vector<eng::MeshRenderer*> after = renderers(wreck.transform());
    for (size_t k = 0; k < before.size(); ++k) EXPECT_LT(after[k]->material.color.r, before[k] * 0.3f + 1e-6f);
    eng::Transform* fire = wreck.transform().find("WreckFire");
    ASSERT_NE(fire, nullptr);
    h.run(0.3);
    EXPECT_GT(fire->gameObject().getComponent<eng::ParticleStream>()->particleCount(), 5u);
    EXPECT_EQ(jolt.shaking(), cases[i].jolts);
    EXPECT_EQ(glm::length(jolt.transform().localPosition()) > 0.01f, cases[i].jolts);
    h.run(0.4);
    EXPECT_FALSE(jolt.shaking());
    EXPECT_EQ(jolt.transform().localPosition(), eng::Vec3(0.0f));  // back at rest
  }
}

// An aircraft's death steps run again on every hit it takes while it falls;
// its wreck still burns with one fire, not one per hit.
TEST(KillEffect, AFallingAircraftHitAgainKeepsOneFire) {
  testing::GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kActiveLevel, 3}});  // the fourth mission's aircraft
  h.load();
  h.hud().HelpOK();
  h.run(0.5);
  std::vector<PlaneScript*> aircraft;
  h.engine().findObjectsOfType(aircraft);
  ASSERT_FALSE(aircraft.empty());
  PlaneScript& plane = *aircraft.front();
  for (int hit = 0; hit < 3; ++hit) {
    plane.ReduceEnemyHealth(10000.0f);
    h.engine().frame(0.02f);
  }
  int fires = 0;
  for (eng::Transform* child : plane.transform().children()) fires += child->gameObject().name() == "WreckFire";
  EXPECT_EQ(fires, 1);
}

}  // namespace
}  // namespace game
