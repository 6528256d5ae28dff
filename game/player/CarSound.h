// The car's engine: its looping sound rises in pitch with the car's speed;
// when the car (nearly) stands still the engine is muted, keeping its place
// in the loop, and the idle sound plays instead.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class AudioSource;
class Rigidbody;
}  // namespace eng

namespace game {

class CarSound : public eng::Script<CarSound> {
 public:
  void start() override;
  void update() override;

  eng::Ref<eng::GameObject> idleAudio;  // plays the idle sound while active
  eng::Ref<eng::Rigidbody> rb;          // the car's body, whose speed sets the pitch

  // Above this speed (m/s) the engine sounds; the pitch is 1 + speed × 0.6 / 20.
  static constexpr float kIdleSpeed = 2.0f;
  static float enginePitch(float speed) { return 1.0f + speed * 0.6f / 20.0f; }

 private:
  eng::Ref<eng::AudioSource> myAudio;
};

}  // namespace game
