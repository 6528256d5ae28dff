/*
 * Opens an SDL output device whose callback pulls stereo float frames from the mixer, and
 * refreshes the voices of the scene's sources in animate. The callback runs on SDL's audio thread,
 * so the volume setters and animate take a Lock on device_ before they touch mixer_. With no
 * device open, animate moves the mixer forward itself, so voices still progress.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace eng {

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() { closeDevice(); }

AudioSystem* AudioSystem::get() {
  return Engine::exists() ? static_cast<AudioSystem*>(Engine::get().subsystemAt(SubsystemSlot::Audio)) : nullptr;
}

void AudioSystem::callback(void* self, Uint8* stream, int len) {
  auto* a = static_cast<AudioSystem*>(self);
  // len is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames. SDL holds the
  // device lock during the callback, so none is taken here.
  int frames = len / int(2 * sizeof(float));
  auto* out = reinterpret_cast<float*>(stream);
  a->mixer_.mix(out, frames);
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool AudioSystem::openDevice() {
  if (device_) return true;
  auto tryOpen = [&]() -> bool {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    initedAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = mixer_.rate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioSystem::callback;
    want.userdata = this;
    // The final 0 allows no format changes: SDL converts for the hardware if needed, and the
    // callback can rely on two float channels at the mixer's rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
      // SDL picks its driver when the audio subsystem starts, so it must be shut down for the
      // second attempt to see the changed environment variable.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      initedAudio_ = false;
      return false;
    }
    // SDL opens devices paused; the callback is not called before this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  };
  if (tryOpen()) return true;
  // Saved now because the second attempt may overwrite SDL's error text.
  std::string why = SDL_GetError();
  // No sound card: the dummy driver keeps the clock of the sound going.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (tryOpen()) {
    Log::info("No sound device (" + why + "); sound runs silently on the dummy driver");
    return true;
  }
  Log::error("No sound output at all: " + std::string(SDL_GetError()));
  return false;
}

void AudioSystem::closeDevice() {
  if (device_) {
    // Once this returns the callback no longer runs, which the destructor needs before mixer_ is
    // destroyed.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (initedAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedAudio_ = false;
  }
}

const char* AudioSystem::driver() const {
  const char* d = device_ ? SDL_GetCurrentAudioDriver() : nullptr;
  return d ? d : "none";
}

void AudioSystem::setMasterVolume(float v) {
  Lock l(device_);
  mixer_.masterVolume = std::clamp(v, 0.0f, 1.0f);
}
void AudioSystem::setMusicVolume(float v) {
  Lock l(device_);
  mixer_.musicVolume = std::clamp(v, 0.0f, 1.0f);
}
void AudioSystem::setEffectsVolume(float v) {
  Lock l(device_);
  mixer_.effectsVolume = std::clamp(v, 0.0f, 1.0f);
}
void AudioSystem::setFocusMuted(bool muted) {
  Lock l(device_);
  mixer_.silenced = muted;
}

void AudioSystem::animate(float dt) {
  // The listener: an active AudioListener, else the main camera.
  Vec3 pos{0}, right = kRight;
  AudioListener* listener = Engine::get().findObjectOfType<AudioListener>();
  if (listener) {
    pos = listener->transform().position();
    right = listener->transform().right();
  } else if (Camera* cam = Camera::main()) {
    pos = cam->transform().position();
    right = cam->transform().right();
  }
  // Static to reuse its storage between frames, and filled before the lock is taken so the audio
  // thread is held up for less time.
  static std::vector<AudioSource*> sources;
  sources.clear();
  Engine::get().findObjectsOfType(sources);
  Lock l(device_);
  // At a rate of 48000, a dt of 0.02 advances 960 frames. With a device open the callback does
  // this, and doing both would run voices too fast.
  if (!device_) mixer_.advance(int(std::lround(dt * float(mixer_.rate()))));
  for (AudioSource* s : sources) {
    if (!s->voice() && s->oneShots().empty()) continue;
    if (s->voice()) mixer_.set(s->voice(), s->params(pos, right));
    for (const auto& [id, scale] : s->oneShots()) {
      VoiceParams p = s->params(pos, right, scale);
      // params copies the source's own loop flag, which would make a one-shot repeat.
      p.loop = false;
      mixer_.set(id, p);
    }
  }
}

}  // namespace eng
