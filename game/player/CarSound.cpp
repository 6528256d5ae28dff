/*
 * Each frame the body's speed decides which of two sounds is heard, the pitched engine loop or the
 * idle object.
 */
#include "game/player/CarSound.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void CarSound::start() {
  myAudio = gameObject().getComponent<eng::AudioSource>();
  // A missing part is only logged; update() then does nothing without body or engine, but runs on
  // without the idle sound.
  if (!myAudio || !rb || !idleAudio)
    eng::Log::errorOnce("CarSound:" + gameObject().name(), "Scene error: the car " + gameObject().name() +
                                                              " misses its engine sound, idle sound or body");
}

void CarSound::update() {
  eng::Rigidbody* body = rb.get();
  eng::AudioSource* engine = myAudio.get();
  if (!body || !engine) return;
  const float speed = glm::length(body->velocity());
  eng::GameObject* idle = idleAudio.get();
  if (speed > kIdleSpeed) {
    // At 10 m/s the pitch is 1.3, at 20 m/s 1.6.
    engine->pitch = enginePitch(speed);
    engine->mute = false;
    if (idle) idle->setActive(false);
  } else {
    if (idle) idle->setActive(true);
    engine->mute = true;
  }
}

}  // namespace game
