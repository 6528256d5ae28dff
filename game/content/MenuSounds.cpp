/*
 * Synthesizes three short menu sounds, each of two decaying notes, and adds them to the audio
 * clips by name. registerMenuSounds can be called again, since it returns when the first clip is
 * already there.
 */
#include "game/content/MenuSounds.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game::sounds {
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

// Notes one after the other, each `length` seconds with a quick decay;
// `square` mixes in odd harmonics for a harsher tone.
std::vector<float> notes(const std::vector<float>& freqs, float length, float decay, float square, float peak) {
  // The four extra decays let the last note ring out: two notes of 0.11 s with decay 0.18 take
  // 0.22 + 0.72 = 0.94 s.
  std::vector<float> x(static_cast<size_t>((length * static_cast<float>(freqs.size()) + decay * 4.0f) * kRate), 0.0f);
  for (size_t k = 0; k < freqs.size(); ++k) {
    const size_t start = static_cast<size_t>(static_cast<float>(k) * length * kRate);
    for (size_t i = 0; start + i < x.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float env = (t < 0.004f ? t / 0.004f : 1.0f) * std::exp(-t / decay);
      // The time test matters at the start, where the 4 ms rise begins at zero and would otherwise
      // end the note at once.
      if (env < 1e-3f && t > 0.01f) break;
      const float f = freqs[k];
      const float tone = std::sin(kTau * f * t) + square * (std::sin(kTau * 3 * f * t) / 3 + std::sin(kTau * 5 * f * t) / 5);
      x[start + i] += tone * env;
    }
  }
  // Starts above zero so that a silent buffer does not divide by zero.
  float m = 1e-6f;
  for (float v : x) m = std::max(m, std::abs(v));
  for (float& v : x) v *= peak / m;
  return x;
}

}  // namespace

void registerMenuSounds() {
  if (eng::AudioClips::find("StartGame")) return;
  eng::AudioClips::add(eng::AudioClip{"StartGame", kRate, notes({440.0f, 880.0f}, 0.11f, 0.18f, 0.2f, 0.7f)});
  eng::AudioClips::add(eng::AudioClip{"BuyUpgrade", kRate, notes({1318.5f, 1975.5f}, 0.07f, 0.12f, 0.0f, 0.6f)});
  eng::AudioClips::add(eng::AudioClip{"NotEnoughMoney", kRate, notes({155.6f, 146.8f}, 0.13f, 0.08f, 1.0f, 0.6f)});
}

}  // namespace game::sounds
