#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/CharacterMovement.h"
#include "game/player/CharacterUserControl.h"
#include "tests/engine/EngineFixture.h"

namespace game {
namespace {

constexpr float kDt = 0.02f;
constexpr float kWalkSpeed = 2.0f;  // root motion of the test walk at "Forward" 1

std::shared_ptr<eng::AnimatorController> locomotion() {
  auto idle = std::make_shared<eng::AnimationClip>();
  idle->name = "Idle";
  auto walk = std::make_shared<eng::AnimationClip>();
  walk->name = "Walk";
  walk->rootVelocity({0, 0, kWalkSpeed});
  auto air = std::make_shared<eng::AnimationClip>();
  air->name = "Airborne";
  auto c = std::make_shared<eng::AnimatorController>();
  for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg"}) c->addParameter(f, eng::ParamType::Float);
  c->addParameter("OnGround", eng::ParamType::Bool, 1.0f);
  eng::AnimatorState grounded;
  grounded.name = "Grounded";
  grounded.blendParameter = "Forward";
  grounded.blend = {{idle, 0.0f}, {walk, 1.0f}};
  c->addState(grounded);
  eng::AnimatorState airborne;
  airborne.name = "Airborne";
  airborne.clip = air;
  c->addState(airborne);
  c->addTransition("Grounded", "Airborne", {{"OnGround", eng::Condition::IfNot, 0}});
  c->addTransition("Airborne", "Grounded", {{"OnGround", eng::Condition::If, 0}});
  return c;
}

class CharacterTest : public eng::testing::EngineFixture {
 protected:
  CharacterTest() : EngineFixture(kDt) {}
  void SetUp() override {
    installPhysicsAndAnimation();
    flatGround("ground");
    eng::GameObject& cam = e.create("cam");
    camera = &cam.transform();
    robot = &e.create("robot");
    robot->transform().setPosition({0, 0.02f, 0});
    body = &robot->addComponent<eng::Rigidbody>();
    body->setMass(1);  // the extra airborne pull is a force: twice gravity needs a mass of 1
    capsule = &robot->addComponent<eng::CapsuleCollider>();
    capsule->setRadius(0.4f);
    capsule->setHeight(2.0f);
    capsule->setCenter({0, 1, 0});
    animator = &robot->addComponent<eng::Animator>();
    animator->setController(locomotion());
    character = &robot->addComponent<CharacterMovement>();
    user = &robot->addComponent<CharacterUserControl>();
    user->m_Cam = camera;
    settle();
  }
  void settle() {
    for (int i = 0; i < 30; ++i) e.frame(kDt);
  }
  eng::Transform* camera = nullptr;
  eng::GameObject* robot = nullptr;
  eng::Rigidbody* body = nullptr;
  eng::CapsuleCollider* capsule = nullptr;
  eng::Animator* animator = nullptr;
  CharacterMovement* character = nullptr;
  CharacterUserControl* user = nullptr;
};

TEST_F(CharacterTest, StickForwardWalksByRootMotionWithDampedForward) {
  ASSERT_TRUE(character->m_IsGrounded);
  eng::input().setAxis("Vertical", eng::InputSource::Gamepad, 1.0f);
  e.frame(kDt);
  const float first = animator->getFloat("Forward");
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.5f);  // damped over 0.1 s, not a jump to 1
  run(1.0f);
  EXPECT_NEAR(animator->getFloat("Forward"), 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(animator->speed, 1.0f);
  EXPECT_NEAR(body->velocity().z, kWalkSpeed, 0.15f);
  EXPECT_GT(robot->transform().position().z, 1.0f);
}

TEST_F(CharacterTest, ShootingModeStickBackWalksBackwardAtSevenTenths) {
  user->takeHorizontalInput = false;
  eng::input().setAxis("Vertical", eng::InputSource::Gamepad, -1.0f);
  run(1.0f);
  EXPECT_NEAR(user->m_Move.z, 0.6f, 1e-4);  // forward along the camera, at most 0.6
  EXPECT_FLOAT_EQ(animator->speed, 0.8f);
  EXPECT_LT(body->velocity().z, 0.0f);
  // The walk blend at 0.6 moves the root at 0.6 of the walk; backwards at 0.7 of that.
  EXPECT_NEAR(body->velocity().z, -0.7f * 0.6f * kWalkSpeed * 0.8f, 0.2f);
}

TEST_F(CharacterTest, ShootingModeIgnoresTheStickSideways) {
  user->takeHorizontalInput = false;
  eng::input().setAxis("Horizontal", eng::InputSource::Gamepad, 1.0f);
  const eng::Vec3 start = robot->transform().position();
  run(0.5f);
  EXPECT_EQ(user->m_Move, eng::Vec3(0.0f));
  EXPECT_LT(glm::length(robot->transform().position() - start), 0.02f);
}

TEST_F(CharacterTest, DiagonalStickIsCutToLengthOne) {
  eng::input().setAxis("Vertical", eng::InputSource::Gamepad, 1.0f);
  eng::input().setAxis("Horizontal", eng::InputSource::Gamepad, 1.0f);
  e.frame(kDt);
  EXPECT_NEAR(glm::length(user->m_Move), std::sqrt(2.0f), 1e-4);
  EXPECT_NEAR(character->m_ForwardAmount, std::sqrt(0.5f), 1e-3);
}

TEST_F(CharacterTest, JumpFromStandingRisesAtJumpPowerAndLands) {
  eng::input().pressButton("Jump");
  e.frame(kDt);  // seen by this frame; this frame's physics step has already run
  EXPECT_TRUE(user->m_Jump);
  e.frame(kDt);
  EXPECT_FALSE(user->m_Jump);
  EXPECT_FALSE(character->m_IsGrounded);
  EXPECT_GT(body->velocity().y, 10.0f);
  e.frame(kDt);
  EXPECT_FLOAT_EQ(character->m_GroundCheckDistance, 0.01f);  // rising: the ray is almost nothing
  // Falling with twice the world's gravity: 12 m/s up is gone in about 0.6 s.
  float peak = 0.0f;
  bool sawFalling = false;
  for (int i = 0; i < 200 && !(sawFalling && character->m_IsGrounded); ++i) {
    e.frame(kDt);
    peak = std::max(peak, robot->transform().position().y);
    if (body->velocity().y < -1.0f) {
      sawFalling = true;
      if (!character->m_IsGrounded) {
        EXPECT_FLOAT_EQ(character->m_GroundCheckDistance, character->m_OrigGroundCheckDistance);
      }
    }
  }
  EXPECT_NEAR(peak, 12.0f * 12.0f / (2 * 2 * 9.81f), 0.6f);
  EXPECT_TRUE(character->m_IsGrounded);
}

TEST_F(CharacterTest, JumpRefusedWhileCrouchingStillPushesForward) {
  eng::input().setKey("c", true);
  run(0.1f);
  EXPECT_TRUE(character->m_Crouching);
  EXPECT_FLOAT_EQ(capsule->height(), 1.0f);
  const float z0 = robot->transform().position().z;
  eng::input().pressButton("Jump");
  e.frame(kDt);
  e.frame(kDt);
  EXPECT_TRUE(character->m_IsGrounded);
  EXPECT_LT(body->velocity().y, 1.0f);
  // 300 m/s² for one step: 6 m/s until root motion takes the body again.
  EXPECT_GT(robot->transform().position().z - z0, 0.08f);
  eng::input().setKey("c", false);
  run(0.1f);
  EXPECT_FALSE(character->m_Crouching);
  EXPECT_FLOAT_EQ(capsule->height(), 2.0f);
}

TEST_F(CharacterTest, LowCeilingKeepsTheCrouch) {
  eng::GameObject& ceiling = e.create("ceiling");
  ceiling.transform().setPosition({0, 1.6f, 0});
  ceiling.addComponent<eng::BoxCollider>().setSize({4, 0.2f, 4});
  eng::input().setKey("c", true);
  run(0.1f);
  eng::input().setKey("c", false);
  run(0.2f);
  EXPECT_TRUE(character->m_Crouching);
  EXPECT_FLOAT_EQ(capsule->height(), 1.0f);
}

TEST_F(CharacterTest, DisabledPartsDoNothing) {
  user->setEnabled(false);
  character->setEnabled(false);
  eng::input().setAxis("Vertical", eng::InputSource::Gamepad, 1.0f);
  const eng::Vec3 start = robot->transform().position();
  run(0.5f);
  EXPECT_LT(glm::length(robot->transform().position() - start), 0.02f);
}

}  // namespace
}  // namespace game
