// Uniform random numbers for the game, seeded by --seed so that fixed-step
// runs repeat exactly, and smooth 2D gradient noise.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace eng {

class Random {
 public:
  static void seed(uint64_t s);
  // Uniform in [0, 1].
  static float value();
  // Uniform in [a, b].
  static float range(float a, float b);
  // Uniform integer in [a, b) (a when b <= a).
  static int range(int a, int b);
  // Uniform point inside the unit disc.
  static Vec2 insideUnitCircle();
  static Vec3 insideUnitSphere();
};

// Smooth gradient noise in about 0..1, continuous in x and y.
float perlinNoise(float x, float y);

}  // namespace eng
