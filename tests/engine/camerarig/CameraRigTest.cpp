#include <gtest/gtest.h>

#include "engine/camerarig/SmoothFollow.h"
#include "engine/camerarig/TouchLook.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

TEST(SmoothFollowTest, SettlesBehindAndAboveTheTargetAndStopsWhenDisabled) {
  Log::setEcho(false);
  Engine engine;
  GameObject& target = engine.create("Robot");
  target.transform().setPosition({10, 0, 0});
  target.transform().setEulerAngles({0, 90, 0});  // facing +X
  GameObject& rig = engine.create("Rig");
  auto& follow = rig.addComponent<SmoothFollow>();
  follow.target = &target.transform();
  follow.distance = 6;
  follow.height = 3;
  for (int i = 0; i < 300; ++i) engine.frame(1.0f / 60);
  const Vec3 p = rig.transform().position();
  EXPECT_NEAR(p.x, 4.0f, 0.05f);
  EXPECT_NEAR(p.y, 3.0f, 0.05f);
  EXPECT_NEAR(p.z, 0.0f, 0.05f);
  EXPECT_GT(glm::dot(rig.transform().forward(), Vec3(1, 0, 0)), 0.8f);  // looking at it
  // Damped: one frame after the target jumps, the rig has not caught up.
  target.transform().setPosition({10, 10, 0});
  engine.frame(1.0f / 60);
  EXPECT_LT(rig.transform().position().y, 6.0f);
  follow.setEnabled(false);
  const Vec3 held = rig.transform().position();
  for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60);
  EXPECT_EQ(rig.transform().position(), held);
}

// A rock between the target and the follow place: the camera waits just in
// front of it, never inside, and goes back out once the rock has gone. The
// height it eases toward is the free place's, not the pulled-in one's.
TEST(SmoothFollowTest, ComesInFrontOfScenerySolidAndGoesBackOutWhenClear) {
  Log::setEcho(false);
  Engine engine;
  GameObject& target = engine.create("Robot");
  target.transform().setPosition({0, 1, 0});
  GameObject& rig = engine.create("Rig");
  auto& follow = rig.addComponent<SmoothFollow>();
  follow.target = &target.transform();
  follow.distance = 8;
  follow.height = 2;
  follow.obstacleMask = 1 << 0;
  GameObject& rock = engine.create("Rock");
  rock.transform().setPosition({0, 2, -5});
  rock.addComponent<BoxCollider>().setSize({6, 6, 2});  // near face at z = -4
  GameObject& ghost = engine.create("Ghost");  // on a layer the camera ignores
  ghost.setLayer(3);
  ghost.transform().setPosition({0, 2, -2});
  ghost.addComponent<BoxCollider>().setSize({6, 6, 0.5f});
  for (int i = 0; i < 240; ++i) {
    engine.frame(1.0f / 60);
    ASSERT_FALSE(Physics::checkSphere(rig.transform().position(), 0.05f, 1 << 0)) << "frame " << i;
  }
  EXPECT_TRUE(follow.pulledIn());
  const Vec3 held = rig.transform().position();
  EXPECT_NEAR(held.z, -4.0f + follow.obstacleRadius, 0.05f);  // just in front of the rock, past the ghost
  EXPECT_GT(glm::dot(rig.transform().forward(), glm::normalize(target.transform().position() - held)), 0.99f);
  engine.destroy(rock);
  for (int i = 0; i < 5; ++i) engine.frame(1.0f / 60);
  EXPECT_FALSE(follow.pulledIn());
  EXPECT_NEAR(rig.transform().position().z, -8.0f, 0.05f);
  EXPECT_NEAR(rig.transform().position().y, 3.0f, 0.05f);  // the free height, reached while held in
}

TEST(TouchLookTest, DragsTurnAboutTheOriginWithinPitchLimitsAndResetClears) {
  Log::setEcho(false);
  Engine engine;
  GameObject& rig = engine.create("Rig");
  rig.transform().setEulerAngles({0, 30, 0});
  auto& look = rig.addComponent<TouchLook>();
  look.sensitivity = 0.5f;
  look.reset();
  look.addDrag({20, 0});  // 10 degrees right
  EXPECT_NEAR(rig.transform().eulerAngles().y, 40.0f, 1e-3f);
  look.addDrag({0, -1000});  // far down: held at the limit
  EXPECT_NEAR(look.pitch(), look.maxPitch, 1e-3f);
  EXPECT_NEAR(rig.transform().eulerAngles().x, look.maxPitch, 1e-2f);
  // Input axes feed it every frame.
  engine.input().addAxisDelta("Look X", 10);
  engine.frame(1.0f / 60);
  EXPECT_NEAR(rig.transform().eulerAngles().y, 45.0f, 1e-2f);
  // Reset: the current rotation becomes the origin, angles cleared.
  look.reset();
  EXPECT_EQ(look.yaw(), 0.0f);
  EXPECT_EQ(look.pitch(), 0.0f);
  look.addDrag({2, 0});
  EXPECT_NEAR(rig.transform().eulerAngles().y, 46.0f, 1e-2f);
  EXPECT_NEAR(rig.transform().eulerAngles().x, look.maxPitch, 1e-2f);
  // Disabled, drags do nothing.
  look.setEnabled(false);
  look.addDrag({100, 0});
  EXPECT_NEAR(rig.transform().eulerAngles().y, 46.0f, 1e-2f);
}

}  // namespace
}  // namespace eng
