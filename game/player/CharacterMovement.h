// The character half of the robot's controller: turns the body toward the move
// request, checks the ground, jumps, pulls harder while airborne, crouches
// under low ceilings, drives the locomotion animator and moves the rigid body
// by the animation's root motion.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Animator;
class CapsuleCollider;
class Rigidbody;
}  // namespace eng

namespace game {

class CharacterUserControl;

class CharacterMovement : public eng::Script<CharacterMovement> {
 public:
  void start() override;
  void onAnimatorMove() override;
  void Move(eng::Vec3 move, bool crouch, bool jump);

  // What the last step found, for the robot's other parts and the tests.
  bool isGrounded() const { return m_IsGrounded; }
  bool isCrouching() const { return m_Crouching; }
  float forwardAmount() const { return m_ForwardAmount; }
  float groundCheckLength() const { return m_GroundCheckLength; }  // this step's ground ray

  float m_MovingTurnSpeed = 360.0f;
  float m_StationaryTurnSpeed = 180.0f;
  float m_JumpPower = 12.0f;
  float m_GravityMultiplier = 2.0f;
  float m_RunCycleLegOffset = 0.2f;
  float m_MoveSpeedMultiplier = 1.0f;
  float m_AnimSpeedMultiplier = 1.0f;
  float m_GroundCheckDistance = 0.1f;  // the ground ray standing; shorter while it rises

 private:
  void CheckGroundStatus();
  void ApplyExtraTurnRotation();
  void HandleGroundedMovement(bool crouch, bool jump);
  void HandleAirborneMovement();
  void LandOnTheGround(float pull);
  void ScaleCapsuleForCrouching(bool crouch);
  void PreventStandingInLowHeadroom();
  void UpdateAnimator(const eng::Vec3& move);
  bool headroomBlocked() const;
  void setRootMotion(bool on);

  eng::Ref<eng::Rigidbody> m_Rigidbody;
  eng::Ref<eng::Animator> m_Animator;
  eng::Ref<eng::CapsuleCollider> m_Capsule;
  eng::Ref<CharacterUserControl> tpu;
  bool m_IsGrounded = true;
  float m_GroundCheckLength = 0.1f;
  float m_TurnAmount = 0.0f;
  float m_ForwardAmount = 0.0f;
  eng::Vec3 m_GroundNormal{0.0f};
  float m_CapsuleHeight = 0.0f;
  eng::Vec3 m_CapsuleCenter{0.0f};
  bool m_Crouching = false;
};

}  // namespace game
