// Plays clips from an object. `clip` is the source's own sound (play, stop,
// loop); playOneShot plays another clip once on top without stopping it.
// volume, pitch, mute and loop may change while playing; they reach the
// mixer every frame. spatialBlend 0 is flat 2D sound; 1 is fully 3D:
// louder near the listener (full up to minDistance, then falling as
// minDistance / distance, silent beyond maxDistance) and panned to its side.
// Disabling the component or deactivating its object stops it; with
// playOnAwake it starts whenever it is enabled.
//
// Without an audio system (headless runs) play() still marks the source
// playing for the clip's length in game time, so game logic reads the same.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Script<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& o);

  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float spatialBlend = 0.0f;
  float minDistance = 5.0f;
  float maxDistance = 400.0f;
  AudioGroup group = AudioGroup::Effects;

  // Starts `clip` from its beginning (restarts it when playing).
  void play();
  void playOneShot(const AudioClipPtr& c, float volumeScale = 1.0f);
  void stop();
  bool isPlaying() const;
  // Seconds into `clip`.
  float time() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // The mixer parameters this frame for a listener at `listener` (the audio
  // system calls this).
  VoiceParams params(const Vec3& listenerPos, const Vec3& listenerRight, float volumeScale = 1.0f) const;
  Mixer::VoiceId voice() const { return voice_; }
  const std::vector<std::pair<Mixer::VoiceId, float>>& oneShots() const { return oneShots_; }
  void forgetEnded();

 private:
  Mixer::VoiceId voice_ = 0;
  std::vector<std::pair<Mixer::VoiceId, float>> oneShots_;
  double startTime_ = -1.0;  // headless bookkeeping
};

// Where sounds are heard from: the first active one, else the main camera.
class AudioListener : public Script<AudioListener> {};

}  // namespace eng
