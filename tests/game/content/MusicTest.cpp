// The background music measured where it leaves the game: the mixer's output
// buffer. Other sounds are turned down (effects volume 0) so the buffer holds
// the music alone; its gain is the buffer's loudness over the loop's own over
// the same stretch of the loop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Display.h"
#include "game/content/Music.h"
#include "game/content/MusicPlayer.h"
#include "game/gameplay/ProgressKeys.h"
#include "tests/DrawingTests.h"
#include "tests/game/GamePlayHarness.h"

namespace {

using game::MusicPlayer;
namespace sounds = game::sounds;

double rms(const std::vector<float>& x, size_t from, size_t n, size_t stride = 1) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) {
    const double v = x[(from + i * stride) % x.size()];
    s += v * v;
  }
  return std::sqrt(s / double(n));
}

// Mixes a quarter of a second and returns the music's gain in it (0 when the
// buffer is silent).
double musicGain(eng::AudioSystem& audio, MusicPlayer& player) {
  const eng::AudioSource* src = player.gameObject().getComponent<eng::AudioSource>();
  return audio.withMixer([&](eng::Mixer& m) {
    const int frames = m.rate() / 4;
    std::vector<float> out(size_t(frames) * 2);
    const auto& clip = src->clip->data();
    const size_t at = size_t(std::lround(m.position(src->voice()) * float(src->clip->sampleRate)));
    m.mix(out.data(), frames);
    const double heard = rms(out, 0, size_t(frames), 2);  // the left channel (the loop is in the middle)
    return heard == 0.0 ? 0.0 : heard / rms(clip, at, size_t(frames));
  });
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.engine().addSubsystem(std::make_unique<eng::AudioSystem>());
    audio = eng::AudioSystem::get();
    audio->setEffectsVolume(0.0f);
    player = &MusicPlayer::install(h.engine());
  }
  void open(const char* scene) {
    h.engine().loadScene(scene);
    h.engine().flushSceneLoad();
  }
  game::testing::GamePlayHarness h{{{game::keys::kStoryBox, 1}}};
  eng::AudioSystem* audio = nullptr;
  MusicPlayer* player = nullptr;
};

TEST(MusicLoops, BothLoopsAreWholeAndJoinWithoutAClick) {
  sounds::registerMusic();
  for (const char* name : {sounds::kMenuMusic, sounds::kMissionMusic}) {
    eng::AudioClipPtr clip = eng::AudioClips::find(name);
    ASSERT_TRUE(clip) << name;
    const std::vector<float>& x = clip->data();
    EXPECT_GT(clip->length(), 10.0f) << name;
    EXPECT_GT(rms(x, 0, x.size()), 0.05) << name << " is nearly silent";
    float largestStep = 0;
    for (size_t i = 1; i < x.size(); ++i) largestStep = std::max(largestStep, std::abs(x[i] - x[i - 1]));
    EXPECT_LE(std::abs(x.front() - x.back()), largestStep) << name << " clicks where it starts again";
  }
}

TEST_F(MusicTest, TheMenusAndTheMissionsEachHaveTheirLoopAtTheMusicVolume) {
  open(game::scenes::kMainMenu);
  h.run(1.5);
  EXPECT_EQ(player->loop(), sounds::kMenuMusic);
  EXPECT_NEAR(musicGain(*audio, *player), player->volume, 0.02);

  // Into a mission: the menus' loop fades out, the missions' fades in.
  open(game::scenes::kGamePlay);
  h.run(0.3);
  EXPECT_EQ(player->loop(), sounds::kMenuMusic);
  EXPECT_LT(musicGain(*audio, *player), player->volume * 0.8);
  h.run(2.0);
  EXPECT_EQ(player->loop(), sounds::kMissionMusic);
  EXPECT_NEAR(musicGain(*audio, *player), player->volume, 0.02);

  // The music volume scales it; at 0 the buffer is silent.
  audio->setMusicVolume(0.5f);
  EXPECT_NEAR(musicGain(*audio, *player), player->volume * 0.5, 0.02);
  audio->setMusicVolume(0.0f);
  EXPECT_EQ(musicGain(*audio, *player), 0.0);
}

TEST_F(MusicTest, PausingTheMissionDucksTheLoopAndResumingBringsItBack) {
  open(game::scenes::kGamePlay);
  h.run(1.5);
  game::UIManager1* ui = game::GameManager::instance->gameObject().getComponent<game::UIManager1>();
  ASSERT_TRUE(ui);
  ui->PauseGame();
  h.run(1.5);  // real time: the paused clock barely moves
  EXPECT_TRUE(player->ducked());
  EXPECT_NEAR(musicGain(*audio, *player), player->volume * player->duckedShare, 0.02);
  ui->ResumeGame();
  h.run(1.5);
  EXPECT_NEAR(musicGain(*audio, *player), player->volume, 0.02);
}

// The whole way from the window: a lost focus reaches the display as an SDL
// window event, and the mixer falls silent until the focus comes back.
TEST(MusicFocus, LosingTheWindowsFocusSilencesTheMusic_render) {
  game::testing::GamePlayHarness h{{{game::keys::kStoryBox, 1}}};
  eng::DisplayOptions o;
  o.window = false;
  o.width = 320;
  o.height = 180;
  auto display = eng::Display::open(h.engine(), o);
  TRIMORPH_REQUIRE_DRAWING(display, "no offscreen GL here");
  eng::AudioSystem* audio = eng::AudioSystem::get();
  ASSERT_TRUE(audio);
  audio->setEffectsVolume(0.0f);
  MusicPlayer& player = MusicPlayer::install(h.engine());
  h.load();
  h.run(1.5);
  ASSERT_NEAR(musicGain(*audio, player), player.volume, 0.02);

  auto focus = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
    display->pumpEvents();
  };
  focus(SDL_WINDOWEVENT_FOCUS_LOST);
  h.run(0.5);
  EXPECT_EQ(musicGain(*audio, player), 0.0);
  focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_GT(musicGain(*audio, player), 0.0);
}

}  // namespace
