/*
 * Checks the camera components on small hand-built objects stepped by fixed frames, without
 * loading a game scene. Typically a test adds the component, runs a frame so that it starts, then
 * changes a field or an axis or calls a method, and reads the result. Positions and angles are
 * chosen so that the expected values can be worked out by hand; the random shakes are checked by
 * their limits and by whether they move at all. Start angles are read as 0 to 360, so a slight
 * upward tilt begins above the upper pitch limit.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/cameras/CameraShake.h"
#include "game/cameras/CameraSmoothFollow.h"
#include "game/cameras/CursorLockHide.h"
#include "game/cameras/OrbitCam_Simple.h"
#include "game/cameras/ShakeObject.h"
#include "game/cameras/TouchAim.h"
#include "tests/engine/EngineFixture.h"

namespace game {
namespace {

// Expected counts and angles below are worked out for this step, such as the six moving frames of
// a 0.1 s shake; changing it changes them.
constexpr float kDt = 0.02f;

class CamerasTest : public eng::testing::EngineFixture {
 protected:
  // A fixed seed gives the shakes the same random offsets on each run.
  void SetUp() override { eng::Random::seed(5); }
};

TEST_F(CamerasTest, SecondShakeReplacesTheFirst) {
  eng::GameObject& rig = e.create("rig");
  auto& shake = rig.addComponent<ShakeObject>();
  e.frame(kDt);
  shake.ShakeCamera(0.05f, 0.2f);
  // Three frames use up 0.06 s of the first shake's 0.2 s, so it is still running when the second
  // one starts.
  for (int i = 0; i < 3; ++i) e.frame(kDt);  // about 0.05 s later
  shake.ShakeCamera(0.025f, 0.1f);
  int moving = 0;
  for (int i = 0; i < 30; ++i) {
    const eng::Vec3 before = rig.transform().position();
    e.frame(kDt);
    const eng::Vec3 step = rig.transform().position() - before;
    // The second radius is the limit: anything left of the first shake, with its radius of 0.05,
    // could show up as a longer step here or as extra moving frames in the count below.
    EXPECT_LE(glm::length(step), 0.025f + 1e-6f);
    EXPECT_FLOAT_EQ(step.z, 0.0f);
    moving += glm::length(step) > 0.0f ? 1 : 0;
  }
  EXPECT_EQ(moving, 6);  // 0.1 s of 20 ms frames: timer 0.1, 0.08, ... 0.0 all shake
}

TEST_F(CamerasTest, ShakeOfNoDurationStillMovesOnce) {
  eng::GameObject& rig = e.create("rig");
  auto& shake = rig.addComponent<ShakeObject>();
  e.frame(kDt);  // the idle first frame: radius 0
  shake.ShakeCamera(0.5f, 0.0f);
  e.frame(kDt);
  const eng::Vec3 moved = rig.transform().position();
  EXPECT_GT(glm::length(moved), 0.0f);
  e.frame(kDt);
  // A finished shake leaves the object where its last offset put it; it does not go back to the
  // start.
  EXPECT_EQ(rig.transform().position(), moved);
}

TEST_F(CamerasTest, TouchAimClampsPitchAndReadsStartAnglesIn0To360) {
  eng::GameObject& yaw = e.create("yaw");
  eng::GameObject& pitch = e.create("pitch", &yaw.transform());
  auto& aim = e.create("TouchPanel").addComponent<TouchAim>();
  aim.objectToRotateH = &yaw.transform();
  aim.objectToRotateV = &pitch.transform();
  e.frame(kDt);
  EXPECT_EQ(e.app.targetFrameRate, 60);
  aim.onDrag({{0, 0}, {0, 1000}, 0});  // up by 1000 px
  EXPECT_FLOAT_EQ(aim.pitch(), -20.0f);
  aim.onDrag({{0, 0}, {0, -5000}, 0});  // down by 5000 px
  EXPECT_FLOAT_EQ(aim.pitch(), 80.0f);
  aim.onDrag({{0, 0}, {500, 0}, 0});
  // 500 px turn the yaw from 0 to 10 degrees, which is 0.02 degrees a pixel.
  EXPECT_FLOAT_EQ(aim.yaw(), 10.0f);
  EXPECT_NEAR(yaw.transform().eulerAngles().y, 10.0f, 1e-3);
  EXPECT_NEAR(pitch.transform().eulerAngles().x, 80.0f, 1e-2);

  eng::GameObject& tilted = e.create("tilted");
  tilted.transform().setLocalEulerAngles({-10, 0, 0});
  auto& aim2 = e.create("TouchPanel2").addComponent<TouchAim>();
  aim2.objectToRotateH = &yaw.transform();
  aim2.objectToRotateV = &tilted.transform();
  e.frame(kDt);
  EXPECT_NEAR(aim2.pitch(), 350.0f, 1e-3);
  // One pixel is enough to trigger the clamp: the start angle of -10 was read as 350, which lies
  // above the upper limit, so the pitch jumps to 80 and not to somewhere near -10.
  aim2.onDrag({{0, 0}, {0, 1}, 0});
  EXPECT_FLOAT_EQ(aim2.pitch(), 80.0f);
}

TEST_F(CamerasTest, TouchAimWithoutTransformsIsASceneErrorOnce) {
  auto& aim = e.create("TouchPanel").addComponent<TouchAim>();
  e.frame(kDt);
  // Both transforms are still null here, so the drag has nothing to turn and must get through
  // without them.
  aim.onDrag({{0, 0}, {10, 10}, 0});
  EXPECT_TRUE(eng::Log::contains("TouchAim", eng::LogLevel::Error));
}

TEST_F(CamerasTest, ClampAngle) {
  struct Case {
    float angle, want;
  };
  // Angles beyond a full turn are first brought back by 360, then clamped: -400 becomes -40 and
  // ends at -20, while 370 becomes 10 and stays. 350 is within a full turn, so it is not read as
  // -10 and ends at 80.
  for (const Case& c : {Case{-400, -20}, Case{370, 10}, Case{30, 30}, Case{350, 80}, Case{-30, -20}})
    EXPECT_FLOAT_EQ(OrbitCam_Simple::ClampAngle(c.angle, -20, 80), c.want) << c.angle;
}

TEST_F(CamerasTest, OrbitCamTurnsWithMouseXAndPullsPitchIntoLimits) {
  eng::GameObject& centre = e.create("centre");
  centre.transform().setPosition({0, 1, 0});
  eng::GameObject& cam = e.create("cam");
  cam.transform().setEulerAngles({-10, 0, 0});  // reads 350
  auto& orbit = cam.addComponent<OrbitCam_Simple>();
  e.frame(kDt);
  EXPECT_FLOAT_EQ(orbit.pitch(), 350.0f);  // no target: nothing happens
  orbit.target = &centre.transform();
  eng::input().setAxis("Mouse X", eng::InputSource::Mouse, 1.0f);
  e.frame(kDt);
  EXPECT_FLOAT_EQ(orbit.pitch(), 80.0f);
  // An axis value of 1 turns the camera at 250 degrees a second, so one 0.02 s frame gives 5
  // degrees.
  EXPECT_NEAR(orbit.yaw(), 250.0f * kDt, 1e-4);
  EXPECT_NEAR(glm::length(cam.transform().position() - centre.transform().position()), 10.0f, 1e-3);
}

TEST_F(CamerasTest, FollowStaysBehindOrInFrontAndReadsItsStatsOnce) {
  eng::GameObject& plane = e.create("plane");
  plane.transform().setPosition({0, 10, 0});
  auto& stats = plane.addComponent<CamStats>();
  stats.distance = 8;
  stats.height = 2;
  stats.heightDamping = 1000;  // arrive in one step
  eng::GameObject& rig = e.create("rig");
  auto& follow = rig.addComponent<CameraSmoothFollow>();
  follow.target = &plane.transform();
  follow.smoothRotation = false;
  e.frame(kDt);
  EXPECT_FLOAT_EQ(follow.distance, 8.0f);
  // The plane stands at (0, 10, 0) facing +z, so 8 behind it is z = -8, and a height of 2 above
  // its 10 gives y = 12.
  EXPECT_NEAR(rig.transform().position().z, -8.0f, 1e-3);
  EXPECT_NEAR(rig.transform().position().y, 12.0f, 1e-3);
  EXPECT_GT(glm::dot(rig.transform().forward(), eng::Vec3(0, 0, 1)), 0.9f);
  stats.distance = 50;  // read once, at start
  follow.followBehind = false;
  e.frame(kDt);
  // The rig changes sides but keeps the distance of 8 it copied at the start; reading the stats
  // again would have put it at 50.
  EXPECT_NEAR(rig.transform().position().z, 8.0f, 1e-3);
  EXPECT_LT(glm::dot(rig.transform().forward(), eng::Vec3(0, 0, 1)), -0.9f);
}

// The lens stops its radius short of the wall's face (z = -3.5), never on it.
TEST_F(CamerasTest, FollowStopsShortOfAWallOnLayerZeroOnly) {
  // The wall stands between the plane and the rig's place at z = -8. On layer 0 it must hold the
  // camera in front of it; on layer 5 the camera passes as if it were not there.
  for (int layer : {0, 5}) {
    eng::GameObject& plane = e.create("plane");
    plane.transform().setPosition({0, 10, 0});
    auto& stats = plane.addComponent<CamStats>();
    stats.distance = 8;
    stats.height = 0;
    stats.heightDamping = 1000;
    eng::GameObject& wall = e.create("wall");
    wall.transform().setPosition({0, 10, -4});
    wall.setLayer(layer);
    wall.addComponent<eng::BoxCollider>().setSize({10, 10, 1});
    eng::GameObject& rig = e.create("rig");
    auto& follow = rig.addComponent<CameraSmoothFollow>();
    follow.target = &plane.transform();
    e.frame(kDt);
    e.frame(kDt);
    EXPECT_NEAR(rig.transform().position().z, layer == 0 ? -3.5f + follow.obstacleRadius : -8.0f, 1e-2) << "layer " << layer;
    // Clears the first pass away, and the frame after it lets the destruction take effect, so that
    // the layer 0 wall cannot block the camera in the layer 5 pass.
    for (eng::GameObject* g : {&plane, &wall, &rig}) e.destroy(*g);
    e.frame(kDt);
  }
}

TEST_F(CamerasTest, CameraShakeSwaysAroundItsStart) {
  eng::GameObject& cam = e.create("cam");
  cam.transform().setPosition({5, 5, 5});
  cam.addComponent<CameraShake>();
  float maxOff = 0.0f;
  bool moved = false;
  for (int i = 0; i < 300; ++i) {
    e.frame(kDt);
    // Measured from a start away from the origin, so a sway around zero instead of around the
    // start would break the limit below.
    const eng::Vec3 off = cam.transform().position() - eng::Vec3(5, 5, 5);
    EXPECT_FLOAT_EQ(off.z, 0.0f);
    maxOff = std::max({maxOff, std::fabs(off.x), std::fabs(off.y)});
    moved = moved || glm::length(off) > 0.01f;
  }
  EXPECT_TRUE(moved);
  EXPECT_LE(maxOff, 3.5f + 1e-4f);
}

TEST_F(CamerasTest, CursorLockHideGivesThePointerBackWhenGone) {
  eng::GameObject& go = e.create("cursor");
  go.addComponent<CursorLockHide>();
  e.frame(kDt);
  EXPECT_FALSE(e.app.cursorVisible);
  EXPECT_TRUE(e.app.cursorLocked);
  // No frame runs between switching off and the checks: the pointer has to come back at once,
  // during the call itself.
  go.setActive(false);
  EXPECT_TRUE(e.app.cursorVisible);
  EXPECT_FALSE(e.app.cursorLocked);
}

}  // namespace
}  // namespace game
