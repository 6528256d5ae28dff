/*
 * Checks how the cargo plane's controller drives two things together: the gear, through animator
 * flags, and the ramp, through the speed and time of one clip played forward to open and backward
 * to close. The tests build the plane with the demo on or off, run frames, and compare the lower
 * ramp's pitch with its open and closed angles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/Engine.h"
#include "game/content/Models.h"
#include "game/scenery/C17Controller.h"
#include "game/scenes/CargoPlane.h"
#include "tests/engine/EngineFixture.h"

namespace game {
namespace {

class C17ControllerTest : public eng::testing::EngineFixture {
 protected:
  void SetUp() override { installPhysicsAndAnimation(); }
  // Runs no frame itself, so the demo flag is set before the controller's first one.
  eng::GameObject& build(bool demo) {
    eng::GameObject& root = e.create("Apron");
    eng::GameObject& plane = cargoPlaneWithSequence(root.transform());
    c17 = plane.getComponent<C17Controller>();
    c17->DemoStart = demo;
    gear = plane.getComponent<eng::Animator>();
    ramp = plane.getComponent<eng::ClipAnimation>()->state(C17Controller::kRampClip);
    lower = plane.transform().findDeep("RampLower");
    return plane;
  }
  float rampPitch() const { return eng::toEuler(lower->localRotation()).x; }
  // Brings an angle into -180 up to 180, so that equal turns compare equal: 350 gives 890, then
  // 170, then -10.
  static float wrap(float a) { return std::fmod(a + 540.0f, 360.0f) - 180.0f; }

  C17Controller* c17 = nullptr;
  eng::Animator* gear = nullptr;
  eng::ClipState* ramp = nullptr;
  eng::Transform* lower = nullptr;
};

TEST_F(C17ControllerTest, DemoLandsAtZeroTakesOffAtFiveLandsAgainAtTen) {
  build(true);
  // Each check of the flags comes 0.1 s after a switch is due: at 0.1, 5.1 and 10.1 s.
  run(0.1f);
  EXPECT_TRUE(gear->getBool("GearDown"));
  EXPECT_FALSE(gear->getBool("GearUp"));
  EXPECT_GT(ramp->speed, 0.0f);
  run(4.0f);
  EXPECT_NEAR(wrap(rampPitch()), models::kRampLowerOpen, 0.5f);  // the opening has run to its end
  run(1.0f);  // 5.1 s
  EXPECT_TRUE(gear->getBool("GearUp"));
  EXPECT_FALSE(gear->getBool("GearDown"));
  EXPECT_LT(ramp->speed, 0.0f);
  run(4.0f);
  EXPECT_NEAR(wrap(rampPitch()), models::kRampLowerClosed, 0.5f);
  run(1.0f);  // 10.1 s
  EXPECT_TRUE(gear->getBool("GearDown"));
  EXPECT_GT(ramp->speed, 0.0f);
}

TEST_F(C17ControllerTest, ClosingRightAfterOpeningRunsTheWholeClipBackFromItsEnd) {
  build(false);
  run(0.5f);
  const float pose = rampPitch();
  EXPECT_FALSE(gear->getBool("GearUp"));  // no demo: the scene's pose stays
  EXPECT_FALSE(gear->getBool("GearDown"));
  c17->OpenDoors();
  run(0.2f);
  c17->CloseDoors();
  // Only 0.2 s of the opening has played, yet the time is already at the end. Read this before the
  // next frame, which moves it.
  EXPECT_FLOAT_EQ(ramp->time, ramp->length());
  EXPECT_FLOAT_EQ(ramp->speed, -1.0f);
  e.frame(1.0f / 60.0f);
  EXPECT_NEAR(wrap(rampPitch()), models::kRampLowerOpen, 1.0f);  // jumps to the open end, then runs back
  run(3.0f);
  EXPECT_NEAR(wrap(rampPitch()), wrap(pose), 0.5f);
}

}  // namespace
}  // namespace game
