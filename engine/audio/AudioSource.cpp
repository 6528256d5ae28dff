/*
 * Turns a source's settings into mixer voices and remembers their ids. play and playOneShot start
 * voices through withMixer, params works out their gain and pan, and the ids are kept until stop
 * or forgetEnded drops them. With no audio system, startTime_ and the engine clock answer
 * isPlaying and time instead.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace eng {

// Voice ids and the start time are left at their defaults, so a copy starts silent and cannot stop
// the original's voices.
AudioSource::AudioSource(const AudioSource& o)
    : Script(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      spatialBlend(o.spatialBlend),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      group(o.group) {}

VoiceParams AudioSource::params(const Vec3& listenerPos, const Vec3& listenerRight, float volumeScale) const {
  VoiceParams p;
  p.volume = std::max(volume, 0.0f) * volumeScale;
  p.pitch = pitch;
  p.loop = loop;
  p.mute = mute;
  p.group = group;
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  if (blend > 0.0f) {
    Vec3 d = transform().position() - listenerPos;
    float dist = glm::length(d);
    // With minDistance 5, a distance of 10 gives 0.5, and a blend of 0.5 then makes the gain 0.75.
    // The 1e-3 floor prevents division by zero.
    float att = dist >= maxDistance ? 0.0f : std::min(1.0f, minDistance / std::max(dist, 1e-3f));
    p.gain = 1.0f + (att - 1.0f) * blend;
    // At nearly zero distance there is no direction to normalise, so pan keeps its default.
    if (dist > 1e-3f) p.pan = glm::dot(d / dist, listenerRight) * 0.8f * blend;
  }
  return p;
}

void AudioSource::play() {
  if (!clip) return;
  if (AudioSystem* sys = AudioSystem::get()) {
    sys->withMixer([&](Mixer& m) {
      if (voice_) m.stop(voice_);
      // The listener is taken to be at the origin here; AudioSystem::animate sets the parameters
      // for the real one on its next pass.
      voice_ = m.play(clip, params(Vec3{0}, kRight));
      return 0;
    });
  }
  startTime_ = Engine::exists() ? engine().clock().time : 0.0;
}

void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!c) return;
  if (AudioSystem* sys = AudioSystem::get()) {
    sys->withMixer([&](Mixer& m) {
      VoiceParams p = params(Vec3{0}, kRight, volumeScale);
      p.loop = false;
      // The scale is stored with the id because the parameters are recomputed each frame and would
      // otherwise lose it.
      oneShots_.push_back({m.play(c, p), volumeScale});
      return 0;
    });
  }
}

void AudioSource::stop() {
  if (AudioSystem* sys = AudioSystem::get()) {
    sys->withMixer([&](Mixer& m) {
      if (voice_) m.stop(voice_);
      for (auto& [id, scale] : oneShots_) m.stop(id);
      return 0;
    });
  }
  voice_ = 0;
  oneShots_.clear();
  startTime_ = -1.0;
}

bool AudioSource::isPlaying() const {
  if (AudioSystem* sys = AudioSystem::get()) {
    return voice_ && sys->withMixer([&](Mixer& m) { return m.playing(voice_); });
  }
  if (startTime_ < 0 || !clip) return false;
  if (loop) return true;
  double elapsed = (Engine::exists() ? engine().clock().time : 0.0) - startTime_;
  // A 2 second clip at pitch 2 counts as playing for 1 second. At pitch 0 or below it never gets
  // anywhere, so it counts as playing until stop.
  return elapsed * double(std::max(pitch, 0.0f)) < double(clip->length());
}

float AudioSource::time() const {
  if (AudioSystem* sys = AudioSystem::get()) {
    return voice_ ? sys->withMixer([&](Mixer& m) { return m.position(voice_); }) : 0.0f;
  }
  if (startTime_ < 0 || !clip) return 0.0f;
  double elapsed = ((Engine::exists() ? engine().clock().time : 0.0) - startTime_) * double(pitch);
  return float(loop ? std::fmod(elapsed, double(clip->length())) : std::min(elapsed, double(clip->length())));
}

void AudioSource::forgetEnded() {
  if (AudioSystem* sys = AudioSystem::get()) {
    sys->withMixer([&](Mixer& m) {
      // Once its ended ids are dropped, a source with nothing sounding is skipped by
      // AudioSystem::animate.
      if (voice_ && !m.playing(voice_)) voice_ = 0;
      std::erase_if(oneShots_, [&](const auto& v) { return !m.playing(v.first); });
      return 0;
    });
  }
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

}  // namespace eng
