/*
 * Builds the game's effects from sines and noise. registerSounds() hands each name to add(), which
 * wraps a synth function in a closure stored in the clip; when that runs, the function fills a
 * Clip sample by sample, shapes it with envelope(), in some cases darkens it with lowPass(), and
 * add() scales the result. The synths share no state: those that need noise make their own source,
 * so the order in which sounds are made does not change them.
 */
#include "game/content/Sounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/content/SynthNoise.h"

namespace game::sounds {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

// A buffer that starts silent, so synths can add overlapping parts into it. t() turns a sample
// index into seconds, counted from the clip's start or from that of a single shot or note.
struct Clip {
  std::vector<float> x;
  explicit Clip(float seconds) : x(size_t(seconds * kRate), 0.0f) {}
  size_t n() const { return x.size(); }
  static float t(size_t i) { return float(i) / kRate; }
};

// Rises in a straight line from 0 to 1 over `attack` seconds, then falls to 37% in each further
// `decay` seconds. `t` must not be negative, so delayed parts test their start time first.
float envelope(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// One-pole low-pass over a buffer.
void lowPass(std::vector<float>& x, float cutoff) {
  // The share of the gap to the input closed in each sample: about 0.12 at 900 Hz, 0.51 at 5000
  // Hz. A lower cutoff therefore follows the input more slowly and sounds duller.
  float a = 1.0f - std::exp(-kTau * cutoff / kRate), y = 0;
  for (float& v : x) v = y += a * (v - y);
}

void normalize(std::vector<float>& x, float peak) {
  // The tiny floor keeps a silent buffer from dividing by zero.
  float m = 1e-6f;
  for (float v : x) m = std::max(m, std::abs(v));
  for (float& v : x) v *= peak / m;
}

// Registers the clip; its samples are synthesized the first time it plays.
template <class Synth>
void add(const char* name, Synth synth, float peak = 0.9f) {
  // Only the balance between a synth's parts matters, since the loudest sample is scaled to
  // `peak`: a maximum of 1.8 with a peak of 0.9 halves everything.
  eng::AudioClip clip{name, kRate, {}, [synth, peak] {
                        std::vector<float> x = synth();
                        normalize(x, peak);
                        return x;
                      }};
  eng::AudioClips::add(std::move(clip));
}

std::vector<float> gunBurst() {
  Clip c(0.42f);
  SynthNoise nz;
  for (int shot = 0; shot < 5; ++shot) {
    // Shots start 0.075 s apart and last 0.07 s, so they never overlap; the last one ends at 0.37
    // s, inside the 0.42 s clip.
    size_t start = size_t(float(shot) * 0.075f * kRate);
    for (size_t i = 0; i < size_t(0.07f * kRate) && start + i < c.n(); ++i) {
      float t = Clip::t(i);
      // The phase is (120 - 400t)t turns, so the pitch heard is its slope, 120 - 800t: 120 Hz
      // falling to 64 Hz at 0.07 s. The other falling thumps here also drop twice as fast as their
      // formula seems to say.
      float body = std::sin(kTau * (120.0f - 400.0f * t) * t) * 0.7f;
      c.x[start + i] += (nz.next() * 0.9f + body) * envelope(t, 0.001f, 0.018f);
    }
  }
  lowPass(c.x, 5000);
  return c.x;
}

std::vector<float> missile() {
  Clip c(1.1f);
  SynthNoise nz;
  std::vector<float> n(c.n());
  for (float& v : n) v = nz.next();
  float lo = 0, bp = 0;
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    float f = 400.0f + 2200.0f * t;  // a rising band of noise
    float a = 1.0f - std::exp(-kTau * f / kRate);
    lo += a * (n[i] - lo);
    // A second low-pass over the first; subtracting it leaves the band around f, which climbs from
    // 400 Hz to about 2800 Hz.
    bp += a * (lo - bp);
    c.x[i] = (lo - bp) * envelope(t, 0.03f, 0.5f) * 3.0f + std::sin(kTau * 90.0f * t) * 0.2f * envelope(t, 0.005f, 0.08f);
  }
  return c.x;
}

std::vector<float> explosion() {
  Clip c(2.2f);
  SynthNoise nz;
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    c.x[i] = nz.next() * envelope(t, 0.004f, 0.45f) + std::sin(kTau * (55.0f - 15.0f * t) * t) * envelope(t, 0.002f, 0.3f) * 0.8f;
  }
  lowPass(c.x, 900);
  lowPass(c.x, 1400);
  return c.x;
}

// Loops are made of whole periods so they join without a click.
std::vector<float> engineLoop() {
  Clip c(1.0f);  // 1 s: every frequency below is a whole number of Hz
  SynthNoise nz;
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    // The sixth power narrows the sine into 36 short pulses a second: its midpoint of 0.5 becomes
    // about 0.016 while its top stays 1.
    float firing = std::pow(0.5f + 0.5f * std::sin(kTau * 36.0f * t), 6.0f);
    c.x[i] = std::sin(kTau * 72.0f * t) * 0.5f + std::sin(kTau * 144.0f * t) * 0.25f + firing * 0.5f + nz.next() * 0.05f;
  }
  return c.x;
}

std::vector<float> idleLoop() {
  Clip c(1.0f);
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    // 181 Hz sits just off the third harmonic of 60 Hz, so the hum shifts slowly, yet it still
    // completes whole cycles in the 1 s loop. Keep any new frequency a whole number too.
    c.x[i] = std::sin(kTau * 60.0f * t) * 0.5f + std::sin(kTau * 120.0f * t) * 0.3f + std::sin(kTau * 181.0f * t) * 0.1f +
             std::sin(kTau * 3.0f * t) * std::sin(kTau * 240.0f * t) * 0.1f;
  }
  return c.x;
}

std::vector<float> footstep() {
  Clip c(0.35f);
  SynthNoise nz;
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    c.x[i] = std::sin(kTau * (90.0f - 80.0f * t) * t) * envelope(t, 0.002f, 0.06f) +
             nz.next() * envelope(t, 0.001f, 0.015f) * 0.4f + std::sin(kTau * 640.0f * t) * envelope(t, 0.001f, 0.03f) * 0.2f;
  }
  lowPass(c.x, 3000);
  return c.x;
}

std::vector<float> stomp() {
  Clip c(1.2f);
  SynthNoise nz;
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    c.x[i] = std::sin(kTau * (70.0f - 40.0f * t) * t) * envelope(t, 0.002f, 0.25f) + nz.next() * envelope(t, 0.002f, 0.18f) * 0.6f;
  }
  lowPass(c.x, 1200);
  return c.x;
}

std::vector<float> transformSound() {
  Clip c(1.4f);
  SynthNoise nz;
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    float sweep = 200.0f + 900.0f * t;
    // The slope of sweep * t makes the whirr climb from 200 Hz to about 2180 Hz. At its cut-off,
    // 1.1 s, the 30 Hz factor has done 33 whole cycles and is at zero, so the whirr stops without
    // a click.
    float whirr = std::sin(kTau * sweep * t) * std::sin(kTau * 30.0f * t) * (t < 1.1f ? 0.5f : 0.0f);
    float clunks = 0;
    for (float at : {0.35f, 0.7f, 1.1f})
      if (t > at) clunks += (std::sin(kTau * 110.0f * (t - at)) + nz.next() * 0.5f) * envelope(t - at, 0.001f, 0.05f);
    c.x[i] = whirr + clunks;
  }
  return c.x;
}

std::vector<float> click(float freq, float seconds) {
  Clip c(seconds);
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    // The decay is a fifth of the length, so the tone is below 1% when the clip ends.
    c.x[i] = std::sin(kTau * freq * t) * envelope(t, 0.0005f, seconds / 5.0f);
  }
  return c.x;
}

std::vector<float> jingle(const std::vector<float>& notes, float noteLength) {
  // The extra 0.6 s lets the last note ring: four notes of 0.14 s give a 1.16 s clip.
  Clip c(noteLength * float(notes.size()) + 0.6f);
  for (size_t k = 0; k < notes.size(); ++k) {
    size_t start = size_t(float(k) * noteLength * kRate);
    float f = notes[k];
    for (size_t i = 0; start + i < c.n(); ++i) {
      float t = Clip::t(i);
      float env = envelope(t, 0.01f, k + 1 == notes.size() ? 0.35f : 0.12f);
      // Earlier notes ring on under later ones until inaudible. The time test is needed because
      // the envelope also starts at zero, which would end every note on its first sample.
      if (env < 1e-3f && t > 0.05f) break;
      c.x[start + i] += (std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2 * f * t) + 0.15f * std::sin(kTau * 3 * f * t)) * env;
    }
  }
  return c.x;
}

// A hit confirmed: a short bright metallic tick, two inharmonic partials so
// it cuts through the gunfire.
std::vector<float> hitTick() {
  Clip c(0.07f);
  SynthNoise nz;
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    c.x[i] = (std::sin(kTau * 2600.0f * t) + 0.6f * std::sin(kTau * 4170.0f * t)) * envelope(t, 0.0005f, 0.012f) +
             nz.next() * envelope(t, 0.0003f, 0.003f) * 0.3f;
  }
  return c.x;
}

// Taking a hit: a dull low thump with a short crunch on top.
std::vector<float> hurt() {
  Clip c(0.3f);
  SynthNoise nz;
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    c.x[i] = std::sin(kTau * (140.0f - 180.0f * t) * t) * envelope(t, 0.002f, 0.07f) + nz.next() * envelope(t, 0.001f, 0.03f) * 0.5f;
  }
  lowPass(c.x, 2200);
  return c.x;
}

// A kill: a sharp, bright crack and a short roar, unlike the deep blast of a
// far explosion, so the player hears that the target is finished.
std::vector<float> killBlast() {
  Clip c(1.2f);
  SynthNoise nz;
  float lo = 0;
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    float n = nz.next();
    // A fixed low-pass at roughly 2 kHz: the raw noise makes the crack, this duller copy the
    // longer roar.
    lo += 0.25f * (n - lo);
    c.x[i] = n * envelope(t, 0.001f, 0.05f) * 0.8f + lo * envelope(t, 0.003f, 0.35f) * 1.6f +
             std::sin(kTau * (90.0f - 30.0f * t) * t) * envelope(t, 0.002f, 0.25f) * 0.7f;
  }
  return c.x;
}

// One beat of a heart, lub then dub, in a loop of 0.8 s (75 a minute).
std::vector<float> heartbeat() {
  Clip c(0.8f);
  for (size_t i = 0; i < c.n(); ++i) {
    float t = Clip::t(i);
    float v = std::sin(kTau * 55.0f * t) * envelope(t, 0.004f, 0.05f);
    // The dub starts 0.22 s after the lub and has died away well before 0.8 s, so the loop joins
    // in near silence.
    if (t > 0.22f) v += 0.7f * std::sin(kTau * 48.0f * (t - 0.22f)) * envelope(t - 0.22f, 0.004f, 0.045f);
    c.x[i] = v;
  }
  lowPass(c.x, 400);
  return c.x;
}

}  // namespace

void registerSounds() {
  // One name stands for the whole set, as all are added together.
  if (eng::AudioClips::find("WinJingle")) return;
  add("GunBurst", gunBurst);
  add("MissileLaunch", missile);
  add("Explosion", explosion, 1.0f);
  add("EngineLoop", engineLoop, 0.6f);
  add("IdleLoop", idleLoop, 0.5f);
  add("Footstep", footstep, 0.7f);
  add("Stomp", stomp, 1.0f);
  add("Transform", transformSound, 0.8f);
  add("UiClick", [] { return click(1800.0f, 0.05f); }, 0.5f);
  add("TypeClick", [] { return click(3200.0f, 0.02f); }, 0.35f);
  add("WinJingle", [] { return jingle({523.25f, 659.25f, 783.99f, 1046.5f}, 0.14f); }, 0.7f);
  add("LoseJingle", [] { return jingle({392.0f, 349.23f, 311.13f, 261.63f}, 0.22f); }, 0.7f);
  add("HitTick", hitTick, 0.55f);
  add("Hurt", hurt, 0.9f);
  add("KillBlast", killBlast, 1.0f);
  add("Heartbeat", heartbeat, 0.8f);
}

}  // namespace game::sounds
