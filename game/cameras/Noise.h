// One smooth noise source of the camera sway: walks diagonally through 2D
// gradient noise from a random start, at its own speed.
#pragma once

#include "engine/core/Math.h"

namespace game {

class Noise {
 public:
  Noise() = default;
  explicit Noise(float speed);
  // Advances by this frame's time and returns a value in about -1..1.
  float next();

  eng::Vec2 seed{0.0f};
  float speed = 0.0f;
};

}  // namespace game
