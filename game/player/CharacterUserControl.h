// The user-control half of the robot's character controller: reads the stick
// and the jump button and turns them into a move request relative to the
// camera, once per physics step. Shooting mode (`takeHorizontalInput` false)
// only walks along the camera's heading, at most 0.6.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CharacterMovement;

class CharacterUserControl : public eng::Script<CharacterUserControl> {
 public:
  void start() override;
  void update() override;
  void fixedUpdate() override;

  // The last step's move request, and a jump press waiting for the next step.
  eng::Vec3 moveRequest() const { return m_Move; }
  bool jumpPending() const { return m_Jump; }

  bool takeHorizontalInput = true;  // false in shooting mode (PlayerController)
  eng::Ref<eng::Transform> m_Cam;   // the camera frame the stick is read in

 private:
  eng::Ref<CharacterMovement> m_Character;
  eng::Vec3 m_CamForward{0.0f};
  eng::Vec3 m_Move{0.0f};
  bool m_Jump = false;
};

}  // namespace game
