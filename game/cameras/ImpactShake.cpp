/*
 * Offsets the object's local position by decaying sine waves: kick() arms the countdown, and
 * update() runs it down and ends at local zero, which must be the rest place.
 */
#include "game/cameras/ImpactShake.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace game {

void ImpactShake::kick(float amplitude, float seconds) {
  if (!(amplitude > 0.0f) || !(seconds > 0.0f)) return;
  // Strength is the peak times the seconds: with 0.5 and 0.4 s left (0.2), a kick of 0.3 for 0.5 s
  // (0.15) is dropped; a tie replaces.
  if (left_ > 0.0f && amplitude * seconds < amplitude_ * left_) return;
  amplitude_ = amplitude;
  seconds_ = left_ = seconds;
}

void ImpactShake::update() {
  if (left_ <= 0.0f) return;
  const float dt = eng::Time::deltaTime();
  left_ -= dt;
  phase_ += dt;
  if (left_ <= 0.0f) {
    left_ = 0.0f;
    transform().setLocalPosition(eng::Vec3(0.0f));
    return;
  }
  // Two unrelated fast wobbles, dying away with the square of the time left.
  const float fade = left_ / seconds_;
  const float a = amplitude_ * fade * fade;
  transform().setLocalPosition({a * std::sin(phase_ * 71.0f), a * std::sin(phase_ * 53.0f + 1.3f),
                                0.3f * a * std::sin(phase_ * 37.0f + 0.7f)});
}

}  // namespace game
