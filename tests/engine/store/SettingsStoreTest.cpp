/*
 * Exercises SettingsStore against real files in a temporary folder, checking what a reopened store
 * returns and what a mixer then puts out. The fixture saves a progress file into the same folder
 * first and compares its bytes at teardown, so each test also checks that settings work leaves
 * saved progress alone. Tests save through one store, or put raw text into settings.json, then
 * read through another, because a fresh open shows what reached the disk. For the volumes the path
 * runs from the saved file through applyVolumes to samples mixed by hand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "engine/store/SettingsStore.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A file that cannot be opened yields an empty string, so a
// deleted progress file fails the comparison in TearDown too.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    // The process id and test name keep parallel runs out of each other's folder; the removal that
    // follows clears anything left under the same name.
    dir = fs::temp_directory_path() / ("trimorph-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // Saved progress beside the settings, which nothing here may change.
    ProgressStore progress(dir);
    progress.setInt("coins", 35);
    ASSERT_TRUE(progress.save());
    progressBytes = readAll(dir / "progress.json");
  }
  void TearDown() override {
    // Has to come before remove_all, which deletes the file being compared.
    EXPECT_EQ(readAll(dir / "progress.json"), progressBytes) << "the settings touched the saved progress";
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string progressBytes;
};

TEST_F(SettingsStoreTest, RoundTripInAFileOfItsOwn) {
  {
    SettingsStore s;
    EXPECT_TRUE(s.open(dir));
    EXPECT_EQ(s.number(SettingsStore::kMasterVolume, 1.0), 1.0);
    EXPECT_TRUE(s.setNumber(SettingsStore::kMasterVolume, 0.25));
    EXPECT_TRUE(s.setNumber(SettingsStore::kMusicVolume, 0.0));
    // NaN is refused and the key stays unset, so the reopened store answers with the caller's
    // 0.75.
    EXPECT_FALSE(s.setNumber(SettingsStore::kEffectsVolume, std::nan("")));
    s.setFlag(SettingsStore::kMouseInvertY, true);
    s.setFlag(SettingsStore::kVsync, false);
    s.setNumber(SettingsStore::kFrameCap, 30);
    ASSERT_TRUE(s.save());
  }
  EXPECT_TRUE(fs::exists(dir / "settings.json"));
  EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
  SettingsStore again;
  EXPECT_TRUE(again.open(dir));
  EXPECT_EQ(again.number(SettingsStore::kMasterVolume, 1.0), 0.25);
  // Zero is a stored value, not an absent one: the default of 1.0 must not replace it.
  EXPECT_EQ(again.number(SettingsStore::kMusicVolume, 1.0), 0.0);
  EXPECT_EQ(again.number(SettingsStore::kEffectsVolume, 0.75), 0.75);
  EXPECT_TRUE(again.flag(SettingsStore::kMouseInvertY, false));
  EXPECT_FALSE(again.flag(SettingsStore::kVsync, true));
  EXPECT_FALSE(again.has(SettingsStore::kFullscreen));
  EXPECT_TRUE(again.flag(SettingsStore::kFullscreen, true)) << "unset: the caller's default";
  EXPECT_EQ(again.number(SettingsStore::kFrameCap, 60), 30);
}

TEST_F(SettingsStoreTest, ADamagedFileMeansDefaultsAndTheNextSaveMendsIt) {
  // Empty, cut short, valid JSON of the wrong kind (an array and null) and plain junk. In each
  // case open returns false, yet the store still answers with defaults and can save.
  const char* damaged[] = {"", "{\"masterVolume\": 0.", "[0.5]", "\x01\x02garbage", "null"};
  for (const char* text : damaged) {
    std::ofstream(dir / "settings.json", std::ios::binary | std::ios::trunc) << text;
    SettingsStore s;
    EXPECT_FALSE(s.open(dir)) << text;
    EXPECT_EQ(s.number(SettingsStore::kMasterVolume, 1.0), 1.0) << text;
    s.setNumber(SettingsStore::kMasterVolume, 0.5);
    ASSERT_TRUE(s.save());
    SettingsStore mended;
    EXPECT_TRUE(mended.open(dir)) << text;
    EXPECT_EQ(mended.number(SettingsStore::kMasterVolume, 1.0), 0.5) << text;
  }
  // One bad value costs only its own setting.
  std::ofstream(dir / "settings.json", std::ios::binary | std::ios::trunc)
      << R"({"masterVolume": "loud", "musicVolume": 0.3})";
  SettingsStore s;
  EXPECT_TRUE(s.open(dir));
  EXPECT_EQ(s.number(SettingsStore::kMasterVolume, 1.0), 1.0);
  // 0.3 has no exact binary form, unlike the 0.25 and 0.5 compared with EXPECT_EQ elsewhere.
  EXPECT_DOUBLE_EQ(s.number(SettingsStore::kMusicVolume, 1.0), 0.3);
}

// The loudest sample the mixer writes for one second of a full-scale effect
// and a full-scale music loop, with the saved volumes applied.
float peakWithSavedVolumes(const fs::path& dir) {
  SettingsStore s;
  s.open(dir);
  AudioSystem audio;  // no device: the mixer is driven by hand
  s.applyVolumes(audio);
  return audio.withMixer([](Mixer& m) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = m.rate();
    clip->samples.assign(static_cast<size_t>(m.rate()), 1.0f);
    VoiceParams effect, music;
    effect.loop = music.loop = true;
    music.group = AudioGroup::Music;
    m.play(clip, effect);
    m.play(clip, music);
    // Filled with 0.5 rather than zero, so that a peak of 0 proves mix wrote silence over the
    // buffer instead of leaving it untouched.
    std::vector<float> out(static_cast<size_t>(m.rate()) * 2, 0.5f);
    m.mix(out.data(), m.rate());
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
  });
}

TEST_F(SettingsStoreTest, SavedVolumeZeroSilencesTheMixersOutput) {
  SettingsStore s;
  s.open(dir);
  s.save();
  // Without this check the zeros below would also pass with a mixer that plays nothing.
  EXPECT_GT(peakWithSavedVolumes(dir), 0.5f);  // the voices are loud at the defaults

  s.setNumber(SettingsStore::kMasterVolume, 0.0);
  s.save();
  EXPECT_EQ(peakWithSavedVolumes(dir), 0.0f);

  // Master goes back to full, so the next silence has to come from the two group volumes alone.
  s.setNumber(SettingsStore::kMasterVolume, 1.0);
  s.setNumber(SettingsStore::kMusicVolume, 0.0);
  s.setNumber(SettingsStore::kEffectsVolume, 0.0);
  s.save();
  EXPECT_EQ(peakWithSavedVolumes(dir), 0.0f);

  // Out-of-range values are held to 0..1, not amplified.
  s.setNumber(SettingsStore::kMusicVolume, 7.0);
  s.save();
  // Effects are still at 0, so this peak is the music loop's alone. The bound of 1.5 leaves slack
  // above a clip of 1.0 samples held to a gain of 1.
  const float musicOnly = peakWithSavedVolumes(dir);
  EXPECT_GT(musicOnly, 0.0f);
  EXPECT_LE(musicOnly, 1.5f);
}

// Two stores on one file, one changing the bindings and one a volume:
// neither save undoes the other's, and the lists come back as saved.
TEST_F(SettingsStoreTest, BindingsAndNumbersSavedByTwoStoresBothStay) {
  SettingsStore volumes, controls;
  // Both stores open before either saves, so the second one has not loaded the bindings when it
  // writes. A save that put out only what it had loaded would drop them.
  volumes.open(dir);
  controls.open(dir);
  controls.setBindings({{"Jump", {"key H", "pad a"}}, {"Stomp", {}}});
  ASSERT_TRUE(controls.save());
  volumes.setNumber(SettingsStore::kMusicVolume, 0.5);
  ASSERT_TRUE(volumes.save());
  SettingsStore again;
  again.open(dir);
  EXPECT_EQ(again.number(SettingsStore::kMusicVolume, 1.0), 0.5);
  // Stomp with an empty list has to come back as an entry of its own, not vanish as if it had
  // never been set.
  const SettingsStore::BindingLists expected{{"Jump", {"key H", "pad a"}}, {"Stomp", {}}};
  EXPECT_EQ(again.bindings(), expected);
  EXPECT_TRUE(again.droppedBindings().empty());
}

}  // namespace
}  // namespace eng
