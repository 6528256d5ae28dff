// Per-target settings of the chase camera: how far behind, how high, and how
// quickly it follows. Read by CameraSmoothFollow when it starts and by the
// camera hand-over when the player changes form.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CamStats : public eng::Script<CamStats, eng::Component> {
 public:
  float distance = 0.0f;
  float height = 0.0f;
  float rotationDamping = 0.0f;
  float heightDamping = 0.0f;
};

}  // namespace game
