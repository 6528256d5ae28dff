/*
 * Checks the software mixer by mixing short clips into a buffer and reading the samples, with no
 * sound device involved. The clips run at 1000 samples a second and the mixers at the same rate,
 * so one output frame is one sample and one millisecond at normal pitch. The mixer tests work on
 * the id that play returns, through set, position, playing and stop. The last two tests turn to
 * AudioSource, first its timing in an engine without a device, then the gain and pan it derives
 * from its place relative to a listener.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace {

// A ramp 0, 1/n, 2/n, ... makes positions and pitch readable from the output.
eng::AudioClipPtr ramp(int n, int rate = 1000) {
  // With n = 100, sample 40 holds 0.40, so an output value tells directly which sample was read.
  auto c = std::make_shared<eng::AudioClip>();
  c->name = "ramp";
  c->sampleRate = rate;
  for (int i = 0; i < n; ++i) c->samples.push_back(float(i) / float(n));
  return c;
}

eng::AudioClipPtr constant(float v, int n, int rate = 1000) {
  auto c = std::make_shared<eng::AudioClip>();
  c->sampleRate = rate;
  c->samples.assign(size_t(n), v);
  return c;
}

// The output is interleaved stereo: frame i is left at 2 * i and right at 2 * i + 1. Each call
// also moves the voices on, so successive calls continue where the last one ended.
std::vector<float> run(eng::Mixer& m, int frames) {
  std::vector<float> out(size_t(frames) * 2);
  m.mix(out.data(), frames);
  return out;
}

TEST(Mixer, LevelFollowsVolumesAndPanIsEqualPower) {
  struct Case {
    float volume, master, effects, music, pan;
    eng::AudioGroup group;
    float left, right;
  };
  const float k = std::sqrt(0.5f) * std::sqrt(2.0f);  // centre: cos 45 * sqrt 2 = 1
  // The level is sample * volume * master * group volume. In the third case 0.5 * 1 * 0.5 * 0.5 =
  // 0.125; in the fourth the effects volume is 0, yet a music voice still gives 0.5 * 0.8 = 0.4.
  const Case cases[] = {
      {1, 1, 1, 1, 0, eng::AudioGroup::Effects, 0.5f * k, 0.5f * k},
      {0.5f, 1, 1, 1, 0, eng::AudioGroup::Effects, 0.25f, 0.25f},
      {1, 0.5f, 0.5f, 1, 0, eng::AudioGroup::Effects, 0.125f, 0.125f},
      {1, 1, 0.0f, 0.8f, 0, eng::AudioGroup::Music, 0.4f, 0.4f},
      {1, 1, 1, 1, -1, eng::AudioGroup::Effects, 0.5f * std::sqrt(2.0f), 0.0f},
      {1, 1, 1, 1, 1, eng::AudioGroup::Effects, 0.0f, 0.5f * std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    eng::Mixer m(1000);
    m.masterVolume = c.master;
    m.effectsVolume = c.effects;
    m.musicVolume = c.music;
    eng::VoiceParams p;
    p.volume = c.volume;
    p.pan = c.pan;
    p.group = c.group;
    m.play(constant(0.5f, 100), p);
    auto out = run(m, 10);
    // Indices 10 and 11 are the two channels of frame 5.
    EXPECT_NEAR(out[10], c.left, 1e-4f) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[11], c.right, 1e-4f) << c.volume << " " << c.pan;
  }
}

TEST(Mixer, PitchChangesSpeedAndOneShotsEnd) {
  eng::Mixer m(1000);
  eng::VoiceParams p;
  p.pitch = 2.0f;
  auto id = m.play(ramp(100), p);
  // Frames 1 and 9 read samples 2 and 18. Comparing their ratio, 9, leaves volume and pan out of
  // the check.
  auto out = run(m, 10);
  // at double speed the 10th frame reads sample 18
  EXPECT_NEAR(out[18] / out[2], 18.0f / 2.0f, 1e-3f);
  // Position is in seconds of the clip: ten frames at double speed use 20 samples, and 20 / 1000 =
  // 0.02.
  EXPECT_NEAR(m.position(id), 0.02f, 1e-6f);
  // This brings the total to 49 frames, or 98 samples, two short of the end.
  run(m, 39);
  EXPECT_TRUE(m.playing(id));
  run(m, 2);  // 100 samples at 2 per frame: done after 50 frames
  EXPECT_FALSE(m.playing(id));
  EXPECT_EQ(m.voiceCount(), 0);
}

// A clip with a recipe is made once, when first played or measured, whichever
// copy asks; the mixer then plays what it made.
TEST(Mixer, ARecipeClipIsMadeOnceOnFirstUse) {
  int made = 0;
  eng::AudioClip recipe;
  recipe.sampleRate = 1000;
  recipe.make = [&made] {
    ++made;
    return std::vector<float>(100, 0.5f);
  };
  // Copied before the recipe has run, so its length below shows that copies share the one result;
  // a copy with its own state would raise made to 2.
  const eng::AudioClip copy = recipe;
  auto clip = std::make_shared<const eng::AudioClip>(recipe);
  EXPECT_EQ(made, 0);
  eng::Mixer m(1000);
  const auto id = m.play(clip, eng::VoiceParams{});
  // Playing runs the recipe at once, before any mixing. An id of 0 is kept for no voice.
  EXPECT_EQ(made, 1);
  EXPECT_NE(id, 0u);
  EXPECT_NEAR(run(m, 1)[0], 0.5f, 0.2f);
  EXPECT_FLOAT_EQ(copy.length(), 0.1f);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  EXPECT_EQ(made, 1);
}

TEST(Mixer, MuteAndSilenceKeepThePosition) {
  eng::Mixer m(1000);
  eng::VoiceParams p;
  auto id = m.play(ramp(100), p);
  run(m, 10);
  p.mute = true;
  m.set(id, p);
  auto out = run(m, 20);
  for (float v : out) EXPECT_EQ(v, 0.0f);
  EXPECT_NEAR(m.position(id), 0.03f, 1e-6f);  // it went on while muted
  p.mute = false;
  m.set(id, p);
  m.silenced = true;
  // While silenced the voice is moved on with advance instead of mix, ten frames or 0.01 s, so the
  // sound resumes where it would have been.
  m.advance(10);
  EXPECT_NEAR(m.position(id), 0.04f, 1e-6f);
  m.silenced = false;
  out = run(m, 1);
  EXPECT_NEAR(out[0], 0.40f, 1e-4f);  // sample 40 of the ramp, at the centre pan
}

TEST(Mixer, LoopsWrapAndStopEnds) {
  eng::Mixer m(1000);
  eng::VoiceParams p;
  p.loop = true;
  auto id = m.play(ramp(10), p);
  // 25 frames through a ten-sample loop end at sample 5, hence the position of 0.005 s below
  // rather than 0.025.
  auto out = run(m, 25);
  EXPECT_TRUE(m.playing(id));
  EXPECT_NEAR(out[2 * 23], out[2 * 3], 1e-6f);  // frame 23 plays sample 3 again
  EXPECT_NEAR(m.position(id), 0.005f, 1e-6f);
  m.stop(id);
  EXPECT_FALSE(m.playing(id));
  // A missing clip is refused with id 0 and starts no voice.
  EXPECT_EQ(m.play(nullptr, p), 0u);
}

TEST(AudioSourceWithoutDevice, PlaysForTheClipsLengthInGameTime) {
  eng::Engine engine;
  auto& src = engine.create("Speaker").addComponent<eng::AudioSource>();
  src.clip = constant(0.1f, 500);  // half a second
  EXPECT_FALSE(src.isPlaying());
  src.play();
  // Without a device the source counts game time against the clip: 0.3 s is inside the half
  // second, 0.6 s is past it.
  engine.frame(0.3f);
  EXPECT_TRUE(src.isPlaying());
  engine.frame(0.3f);
  EXPECT_FALSE(src.isPlaying());
  src.loop = true;
  src.play();
  // The same 0.6 s with looping on must not end it.
  engine.frame(0.3f);
  engine.frame(0.3f);
  EXPECT_TRUE(src.isPlaying());
  src.gameObject().setActive(false);  // hiding stops it
  EXPECT_FALSE(src.isPlaying());
}

TEST(AudioSourceSpatial, FallsOffWithDistanceAndPansToItsSide) {
  eng::Engine engine;
  auto& src = engine.create("Speaker").addComponent<eng::AudioSource>();
  src.spatialBlend = 1.0f;
  src.minDistance = 5;
  src.maxDistance = 100;
  struct Case {
    eng::Vec3 at;
    float gain, pan;
  };
  // Up to minDistance the gain is full, then it falls as minDistance / distance: 5 / 10 = 0.5 and
  // 5 / 20 = 0.25. Past maxDistance it is 0. A source straight to the side pans 0.8, not fully, so
  // the far ear still hears it.
  const Case cases[] = {{{0, 0, 3}, 1.0f, 0.0f}, {{0, 0, 10}, 0.5f, 0.0f}, {{20, 0, 0}, 0.25f, 0.8f},
                        {{-20, 0, 0}, 0.25f, -0.8f}, {{0, 0, 150}, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    src.transform().setPosition(c.at);
    eng::VoiceParams p = src.params(eng::Vec3{0}, eng::kRight);
    EXPECT_NEAR(p.gain, c.gain, 1e-4f);
    EXPECT_NEAR(p.pan, c.pan, 1e-4f);
  }
  // The source is still 150 m away from the last case, so a full gain shows that a blend of 0
  // ignores distance altogether.
  src.spatialBlend = 0.0f;
  EXPECT_NEAR(src.params(eng::Vec3{0}, eng::kRight).gain, 1.0f, 1e-6f);
}

}  // namespace
