#include "game/content/Music.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/content/SynthNoise.h"

namespace game::sounds {
namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

float midiHz(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

// One period of a tone made of harmonics (amplitudes of the 1st, 2nd ...
// partials), read with linear interpolation: a loop is several hundred
// seconds of notes, and one table read a sample keeps it to a few tens of
// milliseconds whatever the timbre.
class Wave {
 public:
  static constexpr int kSize = 2048;
  explicit Wave(std::initializer_list<float> harmonics) {
    for (int i = 0; i <= kSize; ++i) {
      float v = 0.0f;
      int k = 1;
      for (float h : harmonics) v += h * float(std::sin(kTau * k++ * i / kSize));
      t_[size_t(i)] = v;
    }
  }
  float operator()(double phase) const {  // phase in turns, 0..1
    const double f = phase * kSize;
    const int i = int(f);
    const float a = float(f - i);
    return t_[size_t(i)] + (t_[size_t(i) + 1] - t_[size_t(i)]) * a;
  }

 private:
  std::array<float, kSize + 1> t_{};
};

// A loop of whole beats; notes are added at beat positions and whatever rings
// past the end carries on at the start.
class Loop {
 public:
  Loop(float bpm, int beats) : beat_(60.0f / bpm), x_(size_t(double(beats) * 60.0 / bpm * kRate), 0.0f) {}

  // A tone of `harmonics` (amplitudes of the 1st, 2nd ... partials) from beat
  // `at` held for `beats`, with an attack and an exponential release; `decay`
  // > 0 makes it fade while held too (plucked), in seconds.
  void tone(float at, float beats, int note, float amp, const Wave& wave, float attack, float release,
            float decay = 0.0f) {
    const double step = midiHz(note) / kRate;
    const size_t start = size_t(at * beat_ * kRate);
    const size_t held = size_t(beats * beat_ * kRate), rise = std::max<size_t>(1, size_t(attack * kRate));
    const size_t n = held + size_t(release * 5.0f * kRate);
    // The envelopes fall by a constant factor a sample: no exp() per sample.
    const float holdFall = decay > 0.0f ? std::exp(-1.0f / (decay * kRate)) : 1.0f;
    const float releaseFall = std::exp(-1.0f / (release * kRate));
    float hold = 1.0f, tail = 1.0f;
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
      const float env = (i < rise ? float(i) / float(rise) : 1.0f) * hold * tail;
      hold *= holdFall;
      if (i >= held) tail *= releaseFall;
      if (env < 1e-4f && i > rise) break;
      at_(start + i) += wave(phase) * env * amp;
      phase += step;
      if (phase >= 1.0) phase -= 1.0;
    }
  }

  // A kick: a sine falling from 130 Hz, a few tens of milliseconds long.
  void kick(float at, float amp) {
    const size_t start = size_t(at * beat_ * kRate);
    double phase = 0.0;
    for (size_t i = 0; i < size_t(0.3f * kRate); ++i) {
      const float t = float(i) / kRate;
      phase += (45.0 + 85.0 * std::exp(-t / 0.04f)) / kRate;
      at_(start + i) += float(std::sin(kTau * phase)) * std::exp(-t / 0.09f) * amp;
    }
  }

  // Noise with a quick decay: a snare (long) or a hat (short, brighter).
  void noise(float at, float amp, float decay, bool bright) {
    const size_t start = size_t(at * beat_ * kRate);
    float prev = 0.0f;
    for (size_t i = 0; i < size_t(decay * 6.0f * kRate); ++i) {
      const float t = float(i) / kRate;
      const float w = noise_.next();
      const float v = bright ? w - prev : w;  // a difference keeps only the hiss
      prev = w;
      at_(start + i) += v * std::exp(-t / decay) * amp;
    }
  }

  std::vector<float> finish(float peak) {
    // One-pole low-pass: takes the edge off the partials and the noise.
    float y = 0.0f;
    const float a = 1.0f - std::exp(-float(kTau) * 6000.0f / kRate);
    for (int pass = 0; pass < 2; ++pass)  // twice round, so the filter's state is the loop's own at the seam
      for (float& v : x_) {
        y += a * (v - y);
        if (pass == 1) v = y;
      }
    float m = 1e-6f;
    for (float v : x_) m = std::max(m, std::abs(v));
    for (float& v : x_) v *= peak / m;
    return std::move(x_);
  }

 private:
  float& at_(size_t i) { return x_[i % x_.size()]; }
  float beat_;
  std::vector<float> x_;
  SynthNoise noise_{0x2545F491u};
};

// 90 beats a minute, eight bars: Am F C G Am F Dm E, a pad on each chord, the
// bass on the first and third beat, an arpeggio in eighths above.
std::vector<float> menuMusic() {
  Loop l(90.0f, 32);
  const Wave pad{1.0f, 0.0f, 0.25f, 0.0f, 0.08f}, bassWave{1.0f, 0.35f}, pluck{1.0f, 0.2f};
  const std::array<std::array<int, 3>, 8> chords{{{57, 60, 64},
                                                   {53, 57, 60},
                                                   {55, 60, 64},
                                                   {55, 59, 62},
                                                   {57, 60, 64},
                                                   {53, 57, 60},
                                                   {50, 53, 57},
                                                   {52, 56, 59}}};
  for (int bar = 0; bar < 8; ++bar) {
    const auto& c = chords[size_t(bar)];
    const float b = float(bar * 4);
    for (int note : c) l.tone(b, 4.0f, note, 0.16f, pad, 0.35f, 0.6f);
    const int bass = c[0] - 12;
    l.tone(b, 1.6f, bass, 0.42f, bassWave, 0.01f, 0.15f);
    l.tone(b + 2.0f, 1.6f, bass, 0.36f, bassWave, 0.01f, 0.15f);
    const int arp[8] = {c[0] + 12, c[1] + 12, c[2] + 12, c[1] + 12, c[0] + 24, c[2] + 12, c[1] + 12, c[2] + 12};
    for (int k = 0; k < 8; ++k) l.tone(b + float(k) * 0.5f, 0.4f, arp[k], 0.1f, pluck, 0.004f, 0.12f, 0.35f);
  }
  return l.finish(0.6f);
}

// 126 beats a minute, eight bars in E minor: kick on every beat, snare on two
// and four, hats between, an eighth-note bass line and a chord stab per bar.
std::vector<float> missionMusic() {
  Loop l(126.0f, 32);
  const Wave bassWave{1.0f, 0.5f, 0.33f, 0.25f, 0.2f}, stab{1.0f, 0.0f, 0.3f, 0.0f, 0.15f};
  const std::array<int, 8> roots{40, 40, 36, 38, 40, 40, 36, 35};  // E E C D E E C B
  const std::array<std::array<int, 3>, 8> stabs{{{64, 67, 71},
                                                  {64, 67, 71},
                                                  {60, 64, 67},
                                                  {62, 66, 69},
                                                  {64, 67, 71},
                                                  {64, 67, 71},
                                                  {60, 64, 67},
                                                  {59, 63, 66}}};
  const int line[8] = {0, 0, 12, 0, 7, 0, 10, 12};
  for (int bar = 0; bar < 8; ++bar) {
    const float b = float(bar * 4);
    for (int beat = 0; beat < 4; ++beat) {
      l.kick(b + float(beat), 0.7f);
      if (beat % 2 == 1) l.noise(b + float(beat), 0.28f, 0.07f, false);
      l.noise(b + float(beat) + 0.5f, 0.12f, 0.02f, true);
    }
    for (int k = 0; k < 8; ++k)
      l.tone(b + float(k) * 0.5f, 0.42f, roots[size_t(bar)] + line[k], 0.3f, bassWave, 0.003f,
             0.05f, 0.25f);
    for (int note : stabs[size_t(bar)]) l.tone(b, 0.5f, note, 0.11f, stab, 0.005f, 0.2f);
    if (bar % 2 == 1)
      for (int note : stabs[size_t(bar)]) l.tone(b + 2.5f, 0.5f, note, 0.09f, stab, 0.005f, 0.2f);
  }
  return l.finish(0.6f);
}

void add(const char* name, std::vector<float> (*synth)()) {
  eng::AudioClips::add(eng::AudioClip{name, kRate, {}, synth});
}

}  // namespace

void registerMusic() {
  if (eng::AudioClips::find(kMenuMusic)) return;
  add(kMenuMusic, menuMusic);
  add(kMissionMusic, missionMusic);
}

}  // namespace game::sounds
