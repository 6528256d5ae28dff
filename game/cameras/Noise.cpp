/*
 * Slides a random starting point through the noise by frame time; each next() advances it, so two
 * calls in one frame double its speed.
 */
#include "game/cameras/Noise.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace game {

Noise::Noise(float s) : seed(eng::Random::value(), eng::Random::value()), speed(s) {}

float Noise::next() {
  seed += eng::Vec2(1.0f, 1.0f) * speed * eng::Time::deltaTime();
  return 2.0f * eng::perlinNoise(seed.x, seed.y) - 1.0f;
}

}  // namespace game
