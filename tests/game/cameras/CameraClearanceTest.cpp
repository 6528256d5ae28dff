// The rendering camera never ends up inside scenery: the bot plays each
// mission (on foot, in the car and in the air, among the rocks and buildings)
// and every frame the lens is probed for overlap with a scenery collider.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/player/MissionBot.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

class CameraClearance : public ::testing::TestWithParam<int> {};

TEST_P(CameraClearance, TheBotsMissionNeverPutsTheLensInsideScenery) {
  testing::GamePlayHarness h({{keys::kActiveLevel, GetParam() - 1}, {keys::kStoryBox, 1}});
  eng::Random::seed(1);
  eng::GameObject& botObject = h.engine().create("MissionBot");
  h.engine().dontDestroyOnLoad(botObject);
  MissionBot& bot = botObject.addComponent<MissionBot>();
  bot.quitAfter = 0.0f;
  h.load();
  eng::GameObject* lens = h.obj("MainCamera");
  ASSERT_NE(lens, nullptr);
  int frames = 0, inside = 0;
  while (bot.result().empty() && eng::Time::time() < 200.0) {
    h.engine().frame(1.0f / 60.0f);
    ++frames;
    if (eng::Physics::checkSphere(lens->transform().position(), 0.1f, layers::kSceneryMask, eng::QueryTriggers::Ignore))
      ++inside;  // trigger zones and passing tracers are not solid
  }
  EXPECT_EQ(inside, 0) << "of " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(EveryMission, CameraClearance, ::testing::Range(1, 11));

}  // namespace
}  // namespace game
