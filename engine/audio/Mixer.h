// The software mixer: voices playing clips into a stereo float stream.
// Each voice has a volume, pitch (playback speed; resampled linearly), pan
// (-1 left .. 1 right, equal power), loop and mute flags, and a group
// (effects or music) whose volume and the master volume scale it. A muted
// voice keeps advancing, so unmuting resumes where the sound would be. A
// voice that is not looping ends at the end of its clip. The whole mixer can
// be silenced (lost focus) without stopping anything.
//
// The mixer itself knows no device and no threads: the audio system calls
// mix() from SDL's audio callback under the device lock.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

enum class AudioGroup { Effects, Music };

struct VoiceParams {
  float volume = 1.0f;
  float pitch = 1.0f;
  float pan = 0.0f;
  float gain = 1.0f;  // distance attenuation
  bool loop = false;
  bool mute = false;
  bool paused = false;
  AudioGroup group = AudioGroup::Effects;
};

class Mixer {
 public:
  using VoiceId = uint32_t;  // 0 is no voice
  explicit Mixer(int outputRate = 44100) : rate_(outputRate) {}

  VoiceId play(AudioClipPtr clip, const VoiceParams& params);
  // Changes a playing voice (no effect once it has ended).
  void set(VoiceId id, const VoiceParams& params);
  void stop(VoiceId id);
  void stopAll();
  bool playing(VoiceId id) const;
  // Seconds into the clip.
  float position(VoiceId id) const;
  int voiceCount() const { return int(voices_.size()); }

  // Adds `frames` stereo frames (interleaved L, R) to `out` after zeroing it.
  void mix(float* out, int frames);
  // Advances every voice by `frames` without producing sound.
  void advance(int frames);

  float masterVolume = 1.0f;
  float musicVolume = 1.0f;
  float effectsVolume = 1.0f;
  bool silenced = false;
  int rate() const { return rate_; }

 private:
  struct Voice {
    VoiceId id;
    AudioClipPtr clip;
    VoiceParams params;
    double pos = 0.0;  // in clip samples
    bool ended = false;
  };
  void run(float* out, int frames);
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
  int rate_;
};

}  // namespace eng
