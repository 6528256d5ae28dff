// A continuous smooth sway of an object around where it started: a slow, wide
// band and a fast, narrow one on each of x and y.
#pragma once

#include "engine/core/Component.h"
#include "game/cameras/Noise.h"

namespace game {

class CameraShake : public eng::Script<CameraShake> {
 public:
  void start() override;
  void update() override;

  float bigRadius = 3.0f;
  float bigSpeed = 0.5f;
  float smallRadius = 0.5f;
  float smallSpeed = 2.0f;

 private:
  eng::Vec3 initPos{0.0f};
  Noise noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;
};

}  // namespace game
