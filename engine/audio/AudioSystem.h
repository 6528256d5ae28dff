// Sound output: the mixer, SDL's audio device (falling back to the "dummy"
// driver where there is no sound card, so everything still advances), the
// listener and the per-frame hand-over of every AudioSource's settings.
// Master, music and effects volumes are 0..1. While the window has lost the
// focus the output is silenced (voices keep advancing).
#pragma once

#include <SDL.h>

#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace eng {

class AudioSystem : public Subsystem {
 public:
  AudioSystem();
  ~AudioSystem() override;
  // The running engine's, or null: only a display installs one.
  static AudioSystem* get();
  SubsystemSlot slot() const override { return SubsystemSlot::Audio; }

  // Opens the sound device; false (and a log line) when even the dummy
  // driver fails: the mixer then advances with the frame clock.
  bool openDevice();
  void closeDevice();
  bool hasDevice() const { return device_ != 0; }
  const char* driver() const;

  void setMasterVolume(float v);
  void setMusicVolume(float v);
  void setEffectsVolume(float v);
  float masterVolume() const { return mixer_.masterVolume; }
  float musicVolume() const { return mixer_.musicVolume; }
  float effectsVolume() const { return mixer_.effectsVolume; }
  void setFocusMuted(bool muted);

  // Runs `f(mixer)` under the device lock.
  template <class F>
  auto withMixer(F&& f) {
    Lock lock(device_);
    return f(mixer_);
  }

  void animate(float dt) override;

 private:
  struct Lock {
    explicit Lock(SDL_AudioDeviceID d) : dev(d) {
      if (dev) SDL_LockAudioDevice(dev);
    }
    ~Lock() {
      if (dev) SDL_UnlockAudioDevice(dev);
    }
    SDL_AudioDeviceID dev;
  };
  static void callback(void* self, Uint8* stream, int len);
  Mixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool initedAudio_ = false;
};

}  // namespace eng
