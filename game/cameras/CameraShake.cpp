/*
 * Adds four weighted noise samples to the position captured at start, so offsets do not accumulate
 * and moves made by other code are overwritten.
 */
#include "game/cameras/CameraShake.h"

namespace game {

void CameraShake::start() {
  initPos = transform().position();
  // Speeds are read once here, radii on every update.
  noiseBigX = Noise(bigSpeed);
  noiseBigY = Noise(bigSpeed);
  noiseSmallX = Noise(smallSpeed);
  noiseSmallY = Noise(smallSpeed);
}

void CameraShake::update() {
  const float bigX = noiseBigX.next();
  const float smallX = noiseSmallX.next();
  const float bigY = noiseBigY.next();
  const float smallY = noiseSmallY.next();
  transform().setPosition(initPos + eng::Vec3(bigX * bigRadius + smallX * smallRadius,
                                              bigY * bigRadius + smallY * smallRadius, 0.0f));
}

}  // namespace game
