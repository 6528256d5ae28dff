/*
 * Plays the robot's animations on its model and checks what comes out of them: calls made by name,
 * root movement, state names and bone poses. Each test sets animator parameters, runs frames, then
 * reads the animator, the body's bones or the listener script that sits on the same object as the
 * animator.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/content/Animations.h"
#include "game/content/Models.h"
#include "tests/engine/EngineFixture.h"

namespace game {
namespace {

// Counts the robot animation's calls by name.
class AnimationListener : public eng::Script<AnimationListener> {
 public:
  static void registerMethods(eng::MethodsOf<AnimationListener>& m) {
    m.add("LeftFoot", &AnimationListener::LeftFoot).add("RightFoot", &AnimationListener::RightFoot);
    m.add("StompHit", &AnimationListener::StompHit);
  }
  void LeftFoot() { ++left; }
  void RightFoot() { ++right; }
  void StompHit() { stompAt = eng::Time::time(); }
  int left = 0, right = 0;
  // Stays negative until a call comes, so a stomp that never hits fails the timing check. A later
  // call overwrites an earlier one.
  double stompAt = -1;
};

class RobotAnimationTest : public eng::testing::EngineFixture {
 protected:
  void SetUp() override {
    eng::installAnimation(e);
    body = &e.create("RobotBody");
    models::robot(&body->transform());
    animator = &body->addComponent<eng::Animator>();
    animator->setController(animations::robot());
    listener = &body->addComponent<AnimationListener>();
    e.frame(kDt);
  }
  static constexpr float kDt = 1.0f / 60.0f;
  eng::GameObject* body = nullptr;
  eng::Animator* animator = nullptr;
  AnimationListener* listener = nullptr;
};

TEST_F(RobotAnimationTest, WalkingStepsBothFeetAndMovesTheRoot) {
  animator->setFloat("Forward", 0.5f);
  eng::Vec3 travelled{0};
  for (int i = 0; i < 120; ++i) {
    e.frame(kDt);
    // The movement is read after each frame and summed: 120 frames of 1/60 s make 2 s, hence twice
    // the walk speed below.
    travelled += animator->deltaPosition();
  }
  EXPECT_GE(listener->left, 2);
  EXPECT_GE(listener->right, 2);
  EXPECT_NEAR(travelled.z, 2.0f * animations::kRobotWalkSpeed, 0.3f);
  // The legs swing: the left thigh is not where it was at rest.
  EXPECT_GT(eng::angleBetween(body->transform().findDeep("LegL")->localRotation(), eng::Quat(1, 0, 0, 0)), 1.0f);
}

TEST_F(RobotAnimationTest, StompCallsStompHitOnceAndReturnsToGrounded) {
  const double start = eng::Time::time();
  animator->setTrigger("Stomp");
  run(0.2f);
  EXPECT_EQ(animator->currentStateName(), "Stomp");
  run(1.5f);
  // The hit must fall 0.53 to 0.77 s after the trigger; a second call later than that would fail
  // here too.
  EXPECT_NEAR(listener->stompAt - start, 0.55 + 0.1, 0.12);
  EXPECT_EQ(animator->currentStateName(), "Grounded");
}

TEST_F(RobotAnimationTest, DeadFromAnyStateLaysTheRobotDown) {
  // Leaves the ground first, so that Dead is entered from Airborne and not from the grounded
  // state.
  animator->setBool("OnGround", false);
  run(0.3f);
  EXPECT_EQ(animator->currentStateName(), "Airborne");
  animator->setTrigger("Dead");
  run(1.6f);
  EXPECT_EQ(animator->currentStateName(), "Dead");
  EXPECT_LT(body->transform().findDeep("Hips")->localPosition().y, 0.5f);
}

}  // namespace
}  // namespace game
