// How the particles of a ParticleStream on the same object are drawn: round
// soft billboards facing the camera, or streaks stretched along their
// velocity (tracers, sparks). Particles add their light to what is behind
// them (additive), so bright colours glow; `brightness` scales them. A stream
// without a ParticleLook draws as billboards at brightness 1.
#pragma once

#include "engine/core/Component.h"

namespace eng {

enum class ParticleShape { Billboard, Streak };

class ParticleLook : public Script<ParticleLook, Component> {
 public:
  ParticleShape shape = ParticleShape::Billboard;
  float streakSeconds = 0.04f;  // how much of its path a streak covers
  float brightness = 1.0f;
};

}  // namespace eng
