/*
 * Plays clips as voices summed into one interleaved stereo buffer. play() appends a voice and
 * returns the id by which the other calls find it in voices_. mix() and advance() share run(),
 * which moves each voice, adds its sound if there is a buffer, and then drops the ended ones.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

Mixer::VoiceId Mixer::play(AudioClipPtr clip, const VoiceParams& params) {
  if (!clip || clip->data().empty()) return 0;  // made here, on the game's thread, before any mixing
  VoiceId id = next_++;
  // Id 0 means no voice, so the counter skips it when it wraps.
  if (next_ == 0) next_ = 1;
  voices_.push_back({id, std::move(clip), params, 0.0, false});
  return id;
}

void Mixer::set(VoiceId id, const VoiceParams& params) {
  for (Voice& v : voices_)
    if (v.id == id) v.params = params;
}

void Mixer::stop(VoiceId id) {
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::stopAll() { voices_.clear(); }

bool Mixer::playing(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return !v.ended;
  return false;
}

float Mixer::position(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return float(v.pos / double(v.clip->sampleRate));
  return 0.0f;
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + size_t(frames) * 2, 0.0f);
  run(out, frames);
}

void Mixer::advance(int frames) { run(nullptr, frames); }

void Mixer::run(float* out, int frames) {
  for (Voice& v : voices_) {
    const VoiceParams& p = v.params;
    if (p.paused || v.ended) continue;
    const auto& s = v.clip->data();
    const double len = double(s.size());
    // Clip samples per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz moves by 0.5. A
    // negative pitch counts as 0 and holds the position still.
    const double step = double(std::max(p.pitch, 0.0f)) * double(v.clip->sampleRate) / double(rate_);
    float groupVol = p.group == AudioGroup::Music ? musicVolume : effectsVolume;
    float g = p.mute || silenced ? 0.0f : p.volume * p.gain * groupVol * masterVolume;
    float pan = std::clamp(p.pan, -1.0f, 1.0f);
    float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    // At pan 0 both sides get g; at -1 the left gets 1.414 g and the right 0.
    float gl = g * std::cos(angle) * 1.41421356f, gr = g * std::sin(angle) * 1.41421356f;
    if (!out || g == 0.0f) {
      // Silent: only the position moves.
      v.pos += step * frames;
      if (v.pos >= len) {
        if (p.loop) v.pos = std::fmod(v.pos, len);
        else v.ended = true;
      }
      continue;
    }
    for (int i = 0; i < frames; ++i) {
      if (v.pos >= len) {
        if (!p.loop) {
          v.ended = true;
          break;
        }
        v.pos = std::fmod(v.pos, len);
      }
      size_t i0 = size_t(v.pos);
      // The last sample blends into the first when looping, otherwise into itself.
      size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (p.loop ? 0 : i0);
      float t = float(v.pos - double(i0));
      float x = s[i0] + (s[i1] - s[i0]) * t;
      out[2 * i] += x * gl;
      out[2 * i + 1] += x * gr;
      v.pos += step;
    }
  }
  // Erased only here, since erasing inside the loop would invalidate its iterator.
  std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

}  // namespace eng
