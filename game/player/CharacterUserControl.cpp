/*
 * Button presses are caught per frame in update() and spent per physics step in fixedUpdate(),
 * which hands the move request to CharacterMovement.
 */
#include "game/player/CharacterUserControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/CharacterMovement.h"
#include "game/gameplay/InputNames.h"

namespace game {

void CharacterUserControl::start() { m_Character = gameObject().getComponent<CharacterMovement>(); }

void CharacterUserControl::update() {
  // A press is held until the next physics step, since several frames may pass before one;
  // returning early also keeps a waiting press from pushing the body twice.
  if (m_Jump) return;
  m_Jump = eng::input().getButtonDown(inputs::kJump);
  if (m_Jump)
    if (auto* body = gameObject().getComponent<eng::Rigidbody>())
      body->addForce(transform().forward() * 300.0f, eng::ForceMode::Acceleration);
}

void CharacterUserControl::fixedUpdate() {
  const float h = takeHorizontalInput ? eng::input().getAxis(inputs::kHorizontal) : 0.0f;
  const float v = eng::input().getAxis(inputs::kVertical);
  const bool crouch = eng::input().getKey(inputs::kKeyCrouch);
  if (eng::Transform* cam = m_Cam.get()) {
    const eng::Vec3 f = cam->forward();
    // Flattened so that looking up or down does not slow the walk.
    m_CamForward = eng::normalizeOrZero({f.x, 0.0f, f.z});
    if (takeHorizontalInput)
      m_Move = v * m_CamForward + h * cam->right();
    else
      m_Move = std::min(std::fabs(v), 0.6f) * m_CamForward;
  } else {
    m_Move = v * eng::kForward + h * eng::kRight;
  }
  if (CharacterMovement* c = m_Character.get()) c->Move(m_Move, crouch, m_Jump);
  m_Jump = false;
}

}  // namespace game
