/*
 * Move() runs the whole step in a fixed order: it turns the request into the body's own frame,
 * checks the ground, turns, jumps or falls, sizes the capsule and feeds the animator. The ground
 * check comes early because the later stages branch on `m_IsGrounded`. On the ground
 * onAnimatorMove() sets the body's velocity from the animation's root motion; in the air root
 * motion is off and the velocity is left to physics and the landing correction.
 */
#include "game/player/CharacterMovement.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/CharacterUserControl.h"
#include "game/gameplay/InputNames.h"

namespace game {

void CharacterMovement::start() {
  eng::GameObject& go = gameObject();
  m_Animator = go.getComponent<eng::Animator>();
  m_Rigidbody = go.getComponent<eng::Rigidbody>();
  m_Capsule = go.getComponent<eng::CapsuleCollider>();
  tpu = go.getComponent<CharacterUserControl>();
  if (eng::CapsuleCollider* c = m_Capsule.get()) {
    m_CapsuleHeight = c->height();
    m_CapsuleCenter = c->center();
  }
  // Rotation is frozen so that contacts cannot tip the character over; turning is done on the
  // transform instead.
  if (eng::Rigidbody* r = m_Rigidbody.get()) r->setConstraints(r->constraints() | eng::kFreezeRotation);
  if (!m_Animator || !m_Rigidbody || !m_Capsule)
    eng::Log::errorOnce("CharacterMovement:" + go.name(),
                        "Scene error: the character on " + go.name() + " needs a rigid body, an animator and a capsule");
  m_GroundCheckLength = m_GroundCheckDistance;
}

void CharacterMovement::Move(eng::Vec3 move, bool crouch, bool jump) {
  // The helpers called below dereference the body and the capsule unchecked and rely on this test.
  // The animator may be missing, and they check for it.
  if (!m_Rigidbody || !m_Capsule) return;
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  move = transform().inverseTransformDirection(move);
  CheckGroundStatus();
  move = eng::projectOnPlane(move, m_GroundNormal);
  // An angle in radians: 0 for straight ahead, about 1.57 for a request directly to the right.
  m_TurnAmount = std::atan2(move.x, move.z);
  m_ForwardAmount = move.z;
  ApplyExtraTurnRotation();
  if (m_IsGrounded)
    HandleGroundedMovement(crouch, jump);
  else
    HandleAirborneMovement();
  ScaleCapsuleForCrouching(crouch);
  PreventStandingInLowHeadroom();
  UpdateAnimator(move);
}

void CharacterMovement::setRootMotion(bool on) {
  if (eng::Animator* a = m_Animator.get()) a->applyRootMotion = on;
}

void CharacterMovement::CheckGroundStatus() {
  eng::RaycastHit hit;
  const eng::Vec3 from = transform().position() + eng::kUp * 0.1f;
  if (eng::Physics::raycast(from, -eng::kUp, hit, m_GroundCheckLength)) {
    m_GroundNormal = hit.normal;
    m_IsGrounded = true;
    setRootMotion(true);
  } else {
    m_IsGrounded = false;
    m_GroundNormal = eng::kUp;
    setRootMotion(false);
  }
}

void CharacterMovement::ApplyExtraTurnRotation() {
  // With the default speeds a forward amount of 0.5 gives 270 degrees per second; a turn amount of
  // 0.5 over a 0.02 s step then turns the body 2.7 degrees.
  const float turnSpeed = eng::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
  transform().rotate({0.0f, m_TurnAmount * turnSpeed * eng::Time::deltaTime(), 0.0f});
}

void CharacterMovement::HandleGroundedMovement(bool crouch, bool jump) {
  eng::Animator* a = m_Animator.get();
  // A jump starts only from the "Grounded" state, so a press during another animation state does
  // nothing.
  if (jump && !crouch && a && a->isName("Grounded")) {
    eng::Rigidbody& body = *m_Rigidbody;
    const eng::Vec3 v = body.velocity();
    body.setVelocity({v.x, m_JumpPower, v.z});
    m_IsGrounded = false;
    setRootMotion(false);
    m_GroundCheckLength = 0.1f;
  }
}

void CharacterMovement::HandleAirborneMovement() {
  eng::Rigidbody& body = *m_Rigidbody;
  const eng::Vec3 g = eng::PhysicsWorld::get().gravity();
  // Adds only what the multiplier puts on top of plain gravity: 2 adds one more g, 1 adds nothing.
  body.addForce(g * m_GravityMultiplier - g, eng::ForceMode::Force);
  // The ray starts 0.1 above the object's origin, so while rising it ends 0.09 above it and the
  // ground just left is not taken for a landing.
  m_GroundCheckLength = body.velocity().y < 0.0f ? m_GroundCheckDistance : 0.01f;
  LandOnTheGround(g.y * m_GravityMultiplier);
}

// Falling at twice gravity the robot covers a good part of a metre in one
// step; the contact solver would then push the feet back out of the ground
// over several steps, and the robot would be seen sinking on every landing.
// The step that reaches the ground ends on it instead.
void CharacterMovement::LandOnTheGround(float pull) {
  eng::Rigidbody& body = *m_Rigidbody;
  const float dt = eng::Time::deltaTime();
  eng::Vec3 v = body.velocity();
  const float fall = -(v.y + pull * dt) * dt;  // this step's drop, its pull included
  // The division by `dt` further down needs it above zero; written this way, the test stops on NaN
  // too.
  if (!(dt > 0.0f) || !(fall > 0.0f)) return;
  const float r = m_Capsule->radius() * 0.9f;
  constexpr float kLift = 0.05f;
  eng::RaycastHit hit;
  if (!eng::Physics::sphereCast(body.position() + eng::kUp * (r + kLift), r, -eng::kUp, hit, fall + kLift,
                                eng::kDefaultRaycastLayers, eng::QueryTriggers::Ignore))
    return;
  // The cast began `kLift` higher so that a floor already at the feet is still found; that lift
  // comes off again here.
  const float gap = std::max(hit.distance - kLift, 0.0f);
  if (gap >= fall) return;
  // Chooses the speed that, once this step's pull is added, covers exactly the gap. With dt 0.02,
  // pull -19.62 and a gap of 0.1, v.y becomes -4.61; the pull brings it to -5, which moves 0.1.
  v.y = -gap / dt - pull * dt;
  body.setVelocity(v);
}

// Measures with the standing height saved in start(); the halved height would miss the very
// ceiling that keeps the robot down.
bool CharacterMovement::headroomBlocked() const {
  const float r = m_Capsule->radius() * 0.5f;
  eng::RaycastHit hit;
  const eng::Vec3 from = m_Rigidbody->position() + eng::kUp * r;
  return eng::Physics::sphereCast(from, r, eng::kUp, hit, m_CapsuleHeight - r, eng::kAllLayers,
                                  eng::QueryTriggers::Ignore);
}

void CharacterMovement::ScaleCapsuleForCrouching(bool crouch) {
  eng::CapsuleCollider& capsule = *m_Capsule;
  if (m_IsGrounded && crouch) {
    // Without this return the capsule would be halved again on every step the key is held.
    if (m_Crouching) return;
    capsule.setHeight(capsule.height() / 2.0f);
    capsule.setCenter(capsule.center() / 2.0f);
    m_Crouching = true;
    return;
  }
  if (headroomBlocked()) {
    m_Crouching = true;
    return;
  }
  capsule.setHeight(m_CapsuleHeight);
  capsule.setCenter(m_CapsuleCenter);
  m_Crouching = false;
}

void CharacterMovement::PreventStandingInLowHeadroom() {
  if (!m_Crouching && headroomBlocked()) m_Crouching = true;
}

void CharacterMovement::UpdateAnimator(const eng::Vec3& move) {
  eng::Animator* a = m_Animator.get();
  if (!a) return;
  const float dt = eng::Time::deltaTime();
  a->setFloat("Forward", m_ForwardAmount, 0.1f, dt);
  a->setFloat("Turn", m_TurnAmount, 0.1f, dt);
  a->setBool("OnGround", m_IsGrounded);
  if (!m_IsGrounded) a->setFloat("Jump", m_Rigidbody->velocity().y);
  else a->setFloat("Jump", 0.0f);
  const float t = a->normalizedTime() + m_RunCycleLegOffset;
  // Only the fraction of the cycle counts: a time of 1.4 plus the offset 0.2 gives 0.6, the second
  // half, so the sign is negative.
  const float cycle = t - std::floor(t);
  const float leg = (cycle < 0.5f ? 1.0f : -1.0f) * m_ForwardAmount;
  if (m_IsGrounded) a->setFloat("JumpLeg", leg);
  const CharacterUserControl* user = tpu.get();
  if (m_IsGrounded && glm::length(move) > 0.0f)
    a->speed = (!user || user->takeHorizontalInput) ? m_AnimSpeedMultiplier : 0.8f;
  else
    a->speed = 1.0f;
}

void CharacterMovement::onAnimatorMove() {
  const float dt = eng::Time::deltaTime();
  eng::Animator* a = m_Animator.get();
  eng::Rigidbody* body = m_Rigidbody.get();
  if (!m_IsGrounded || !(dt > 0.0f) || !a || !body) return;
  const eng::Vec3 d = a->deltaPosition() * m_MoveSpeedMultiplier;
  const CharacterUserControl* user = tpu.get();
  eng::Vec3 v;
  if (!user || user->takeHorizontalInput)
    v = d / dt;
  else
    v = d * (eng::input().getAxis(inputs::kVertical) > 0.0f ? 0.7f : -0.7f) / dt;
  // The vertical speed stays the body's own, or the animation would overwrite gravity's pull.
  v.y = body->velocity().y;
  body->setVelocity(v);
}

}  // namespace game
