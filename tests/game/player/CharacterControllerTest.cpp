#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/particles/ParticleStream.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/Animations.h"
#include "game/content/Effects.h"
#include "game/player/CharacterMovement.h"
#include "game/player/CharacterUserControl.h"
#include "game/player/PlayerController.h"
#include "game/scenes/RobotRig.h"
#include "tests/engine/EngineFixture.h"

namespace game {
namespace {

constexpr float kDt = 0.02f;

// The root-motion speed of the robot's locomotion blend at "Forward" f
// (idle at 0, walk at 0.5, run at 1).
float rootSpeed(float f) {
  if (f <= 0.5f) return f / 0.5f * animations::kRobotWalkSpeed;
  return animations::kRobotWalkSpeed + (f - 0.5f) / 0.5f * (animations::kRobotRunSpeed - animations::kRobotWalkSpeed);
}

class CharacterTest : public eng::testing::EngineFixture {
 protected:
  CharacterTest() : EngineFixture(kDt) {}
  void SetUp() override {
    installPhysicsAndAnimation();
    eng::installParticles(e);
    flatGround("ground");
    robot = &e.create("RobotBody");
    robot->setTag("Player");
    const RobotRig rig = buildRobotRig(*robot, eng::ui::canvas("HUD").gameObject());
    controller = rig.controller;
    body = robot->getComponent<eng::Rigidbody>();
    capsule = robot->getComponent<eng::CapsuleCollider>();
    animator = robot->getComponent<eng::Animator>();
    character = robot->getComponent<CharacterMovement>();
    user = robot->getComponent<CharacterUserControl>();
    standingHeight = capsule->height();
    settle();
  }
  void settle() {
    for (int i = 0; i < 30; ++i) e.frame(kDt);
  }
  eng::GameObject* robot = nullptr;
  PlayerController* controller = nullptr;
  eng::Rigidbody* body = nullptr;
  eng::CapsuleCollider* capsule = nullptr;
  eng::Animator* animator = nullptr;
  CharacterMovement* character = nullptr;
  CharacterUserControl* user = nullptr;
  float standingHeight = 0.0f;
};

TEST_F(CharacterTest, StickForwardWalksByRootMotionWithDampedForward) {
  ASSERT_TRUE(character->isGrounded());
  eng::input().setAxis("Vertical", eng::InputSource::Gamepad, 1.0f);
  e.frame(kDt);
  const float first = animator->getFloat("Forward");
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.5f);  // damped over 0.1 s, not a jump to 1
  run(1.0f);
  EXPECT_NEAR(animator->getFloat("Forward"), 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(animator->speed, 1.0f);
  EXPECT_NEAR(body->velocity().z, rootSpeed(1.0f), 0.15f);
  EXPECT_GT(robot->transform().position().z, 1.0f);
}

TEST_F(CharacterTest, ShootingModeStickBackWalksBackwardAtSevenTenths) {
  controller->GroundShootingMode();
  eng::input().setAxis("Vertical", eng::InputSource::Gamepad, -1.0f);
  run(1.0f);
  EXPECT_NEAR(user->moveRequest().z, 0.6f, 1e-4);  // forward along the camera, at most 0.6
  EXPECT_FLOAT_EQ(animator->speed, 0.8f);
  EXPECT_LT(body->velocity().z, 0.0f);
  // The blend at 0.6 played at 0.8 moves the root forward; backwards at 0.7 of that.
  EXPECT_NEAR(body->velocity().z, -0.7f * rootSpeed(0.6f) * 0.8f, 0.2f);
}

TEST_F(CharacterTest, ShootingModeIgnoresTheStickSideways) {
  controller->GroundShootingMode();
  eng::input().setAxis("Horizontal", eng::InputSource::Gamepad, 1.0f);
  const eng::Vec3 start = robot->transform().position();
  run(0.5f);
  EXPECT_EQ(user->moveRequest(), eng::Vec3(0.0f));
  EXPECT_LT(glm::length(robot->transform().position() - start), 0.02f);
}

TEST_F(CharacterTest, DiagonalStickIsCutToLengthOne) {
  eng::input().setAxis("Vertical", eng::InputSource::Gamepad, 1.0f);
  eng::input().setAxis("Horizontal", eng::InputSource::Gamepad, 1.0f);
  e.frame(kDt);
  EXPECT_NEAR(glm::length(user->moveRequest()), std::sqrt(2.0f), 1e-4);
  EXPECT_NEAR(character->forwardAmount(), std::sqrt(0.5f), 1e-3);
}

TEST_F(CharacterTest, JumpFromStandingRisesAtJumpPowerAndLands) {
  eng::input().pressButton("Jump");
  e.frame(kDt);  // seen by this frame; this frame's physics step has already run
  EXPECT_TRUE(user->jumpPending());
  e.frame(kDt);
  EXPECT_FALSE(user->jumpPending());
  EXPECT_FALSE(character->isGrounded());
  EXPECT_GT(body->velocity().y, 10.0f);
  e.frame(kDt);
  EXPECT_FLOAT_EQ(character->groundCheckLength(), 0.01f);  // rising: the ray is almost nothing
  // Falling with twice the world's gravity: 12 m/s up is gone in about 0.6 s.
  float peak = 0.0f;
  bool sawFalling = false;
  for (int i = 0; i < 200 && !(sawFalling && character->isGrounded()); ++i) {
    e.frame(kDt);
    peak = std::max(peak, robot->transform().position().y);
    if (body->velocity().y < -1.0f) {
      sawFalling = true;
      if (!character->isGrounded()) {
        EXPECT_FLOAT_EQ(character->groundCheckLength(), character->m_GroundCheckDistance);
      }
    }
  }
  EXPECT_NEAR(peak, 12.0f * 12.0f / (2 * 2 * 9.81f), 0.6f);
  EXPECT_TRUE(character->isGrounded());
}

// Landing from a jump (12 m/s up, twice gravity down) and from a 6 m drop
// (the plane's landing): the feet stay on the ground, not sunk into it, and
// the robot stands where it landed.
TEST_F(CharacterTest, LandingDoesNotSinkIntoTheGround) {
  for (float drop : {0.0f, 6.0f}) {
    SCOPED_TRACE(drop);
    settle();
    if (drop > 0.0f) {
      robot->transform().setPosition(robot->transform().position() + eng::Vec3(0.0f, drop, 0.0f));
    } else {
      eng::input().pressButton("Jump");
    }
    float lowest = 10.0f;
    for (int i = 0; i < 150; ++i) {
      e.frame(kDt);
      lowest = std::min(lowest, robot->transform().position().y);
    }
    EXPECT_GT(lowest, -0.03f) << "sank " << -lowest * 100.0f << " cm";
    EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.02f);
  }
}

// The soldiers' tracers are looks only: ten of them striking the standing
// robot leave it where it stood, and each is gone at the strike.
TEST_F(CharacterTest, EnemyTracersDoNotPushTheRobot) {
  eng::GameObject& tracer = effects::tracerTemplate("EnemyBullet");
  const eng::Vec3 start = robot->transform().position();
  float farthest = 0.0f;
  for (int i = 0; i < 10; ++i) {
    e.instantiate(tracer, start + eng::Vec3(0.0f, 1.4f, 6.0f), eng::fromEuler(0.0f, 180.0f, 0.0f));
    for (int f = 0; f < 10; ++f) {
      e.frame(kDt);
      const eng::Vec3 d = robot->transform().position() - start;
      farthest = std::max(farthest, glm::length(eng::Vec3(d.x, 0.0f, d.z)));
    }
  }
  EXPECT_LT(farthest, 0.005f) << "pushed " << farthest * 100.0f << " cm";
  int left = 0;
  e.forEachObject([&](const eng::GameObject& g) { left += g.name() == "EnemyBullet(Clone)" ? 1 : 0; });
  EXPECT_EQ(left, 0);
}

TEST_F(CharacterTest, JumpRefusedWhileCrouchingStillPushesForward) {
  eng::input().setKey("c", true);
  run(0.1f);
  EXPECT_TRUE(character->isCrouching());
  EXPECT_FLOAT_EQ(capsule->height(), standingHeight / 2);
  const float z0 = robot->transform().position().z;
  eng::input().pressButton("Jump");
  e.frame(kDt);
  e.frame(kDt);
  EXPECT_TRUE(character->isGrounded());
  EXPECT_LT(body->velocity().y, 1.0f);
  // 300 m/s² for one step: 6 m/s until root motion takes the body again.
  EXPECT_GT(robot->transform().position().z - z0, 0.08f);
  eng::input().setKey("c", false);
  run(0.1f);
  EXPECT_FALSE(character->isCrouching());
  EXPECT_FLOAT_EQ(capsule->height(), standingHeight);
}

TEST_F(CharacterTest, LowCeilingKeepsTheCrouch) {
  eng::GameObject& ceiling = e.create("ceiling");
  ceiling.transform().setPosition({0, 1.6f, 0});
  ceiling.addComponent<eng::BoxCollider>().setSize({4, 0.2f, 4});
  eng::input().setKey("c", true);
  run(0.1f);
  eng::input().setKey("c", false);
  run(0.2f);
  EXPECT_TRUE(character->isCrouching());
  EXPECT_FLOAT_EQ(capsule->height(), standingHeight / 2);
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
