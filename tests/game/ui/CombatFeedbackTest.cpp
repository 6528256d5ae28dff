#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/combat/CombatEvents.h"
#include "game/combat/CombatSounds.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/ui/ButtonClicks.h"
#include "game/ui/CombatOverlay.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;
using K = CombatEventKind;

// The gameplay scene with the mixer (no device: the test mixes by hand) and
// the story already read.
struct Fight {
  Fight() : h({{keys::kStoryBox, 1}}) {
    h.engine().addSubsystem(std::make_unique<eng::AudioSystem>());
    h.load();
  }
  eng::AudioSystem& audio() { return *eng::AudioSystem::get(); }
  void silence() {
    audio().withMixer([](eng::Mixer& m) {
      m.stopAll();
      return 0;
    });
  }
  // The next `seconds` of the mixer's output, left channel.
  std::vector<float> listen(float seconds) {
    const int frames = static_cast<int>(seconds * 44100.0f);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    audio().withMixer([&](eng::Mixer& m) {
      m.mix(out.data(), frames);
      return 0;
    });
    std::vector<float> left(static_cast<size_t>(frames));
    for (size_t i = 0; i < left.size(); ++i) left[i] = out[i * 2];
    return left;
  }
  static float peak(const std::vector<float>& x) {
    float m = 0.0f;
    for (float v : x) m = std::max(m, std::abs(v));
    return m;
  }
  // How closely the output follows the clip from its first sample (1: it
  // is that clip alone, at some level), and at what level.
  struct Match {
    float likeness = 0.0f;
    float level = 0.0f;
  };
  // `from` is where in the clip (seconds) the output starts.
  static Match match(const std::vector<float>& out, const char* clipName, float from = 0.0f) {
    const std::vector<float>& clip = eng::AudioClips::find(clipName)->data();
    const size_t start = static_cast<size_t>(std::lround(from * 44100.0f));
    const size_t n = std::min(out.size(), clip.size() - std::min(start, clip.size()));
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < n; ++i) {
      xy += double(out[i]) * clip[start + i];
      xx += double(out[i]) * out[i];
      yy += double(clip[start + i]) * clip[start + i];
    }
    if (xx <= 0 || yy <= 0) return {};
    return {static_cast<float>(xy / std::sqrt(xx * yy)), static_cast<float>(xy / yy)};
  }
  eng::Image& image(const char* name) { return *h.obj(name)->getComponent<eng::Image>(); }
  GamePlayHarness h;
};

// Each thing the player does or suffers in a fight is heard at the mixer as
// its own sound, once, on the effects volume (not the music's).
TEST(CombatFeedback, TheFightIsHeardAtTheMixer) {
  Fight f;
  struct Case {
    const char* what;
    CombatEvent event;
    const char* clip;
  };
  const Case cases[] = {
      {"a hit", {.kind = K::Hit, .where = std::nullopt, .amount = 10}, "HitTick"},
      {"a hurt", {.kind = K::Hurt, .where = eng::Vec3{0, 0, 10}, .amount = 1}, "Hurt"},
      {"a kill", {.kind = K::Kill, .where = eng::Vec3{0, 0, 40}, .amount = 10}, "KillBlast"},
  };
  for (const Case& c : cases) {
    f.h.run(0.2);  // past the gap that folds a burst of hits into one tick
    f.silence();
    CombatEvents::current().raise(c.event);
    const Fight::Match m = Fight::match(f.listen(0.06f), c.clip);
    EXPECT_GT(m.likeness, 0.98f) << c.what;
    EXPECT_NEAR(m.level, 1.0f, 0.05f) << c.what;  // one voice at full volume, not two
    for (auto [master, music, effects, heard] : {std::tuple{1.0f, 0.0f, 1.0f, true}, {1.0f, 1.0f, 0.0f, false},
                                                 {0.0f, 1.0f, 1.0f, false}}) {
      f.h.run(0.2);
      f.silence();
      f.audio().setMasterVolume(master);
      f.audio().setMusicVolume(music);
      f.audio().setEffectsVolume(effects);
      CombatEvents::current().raise(c.event);
      EXPECT_EQ(Fight::peak(f.listen(0.05f)) > 0.01f, heard) << c.what << " master " << master << " effects " << effects;
    }
    f.audio().setMasterVolume(1.0f);
    f.audio().setMusicVolume(1.0f);
    f.audio().setEffectsVolume(1.0f);
  }
  // Two hits in the same instant (both guns of the car) tick once.
  f.h.run(0.2);
  f.silence();
  CombatEvents::current().raise({.kind = K::Hit, .where = std::nullopt, .amount = 10});
  CombatEvents::current().raise({.kind = K::Hit, .where = std::nullopt, .amount = 10});
  EXPECT_NEAR(Fight::match(f.listen(0.06f), "HitTick").level, 1.0f, 0.05f);
}

// The heartbeat beats while health is low, is silent under the pause dialog,
// and stops at death.
TEST(CombatFeedback, TheHeartbeatBeatsWhileHealthIsLow) {
  Fight f;
  eng::AudioSource& beat = *f.h.obj("Heartbeat")->getComponent<eng::AudioSource>();
  f.h.gm().ReducePlayerHealth(70.0f);
  f.h.run(0.1);
  EXPECT_FALSE(beat.isPlaying());
  f.h.gm().ReducePlayerHealth(10.0f);  // 20 of 100
  f.silence();
  f.h.run(0.02);
  ASSERT_TRUE(beat.isPlaying());
  const Fight::Match m = Fight::match(f.listen(0.5f), "Heartbeat", beat.time());
  EXPECT_GT(m.likeness, 0.98f);
  EXPECT_GT(m.level, 0.5f);

  f.h.hud().PauseGame();
  f.h.run(0.05);
  EXPECT_FALSE(beat.isPlaying());
  f.h.hud().ResumeGame();
  f.h.run(0.05);
  EXPECT_TRUE(beat.isPlaying());
  f.h.gm().ReducePlayerHealth(50.0f);
  f.h.run(0.05);
  EXPECT_FALSE(beat.isPlaying());
}

// Every button press clicks once, also those whose handler plays no sound of
// its own, and those whose handler plays the click itself are not doubled.
TEST(CombatFeedback, EveryButtonPressClicksOnce) {
  Fight f;
  const ButtonClicks& clicks = *f.h.obj("GameManager")->getComponent<ButtonClicks>();
  f.h.run(0.1);
  // BazokaOK plays nothing itself; PauseGame and ResumeGame play the click.
  f.h.obj("bazokaDailog")->setActive(true);
  for (const char* name : {"BazokaOK", "PauseGame", "ResumeGame"}) {
    eng::GameObject* b = f.h.obj(name);
    ASSERT_TRUE(b) << name;
    b->setActive(true);
    if (eng::GameObject* parent = b->transform().parent() ? &b->transform().parent()->gameObject() : nullptr)
      parent->setActive(true);
    f.silence();
    const int before = clicks.clicks();
    b->getComponent<eng::Button>()->press();
    EXPECT_EQ(clicks.clicks(), before + 1) << name;
    const Fight::Match m = Fight::match(f.listen(0.04f), "UiClick");
    EXPECT_GT(m.likeness, 0.98f) << name;
    EXPECT_NEAR(m.level, 1.0f, 0.05f) << name;
  }
}

// The HUD's cues: the hit marker on the crosshair (at the centre without
// one), red and longer for a kill; the red edge and the arrow toward the
// shooter when hurt; the pulsing edge while health is low. Each shows only
// while it has something to say.
TEST(CombatFeedback, TheCuesShowAndFade) {
  Fight f;
  CombatEvents& events = CombatEvents::current();
  eng::Image& marker = f.image("hitMarker");
  eng::Image& edge = f.image("hurtEdge");
  eng::Image& arrow = f.image("hurtArrow");
  eng::Image& low = f.image("lowHealthEdge");
  f.h.run(0.1);
  for (eng::Image* cue : {&marker, &edge, &arrow, &low}) EXPECT_FALSE(cue->gameObject().activeSelf());

  // A hit while the crosshair is away from the centre: the marker is on it.
  eng::GameObject& cross = *f.h.obj("crossHair");
  cross.setActive(true);
  cross.getComponent<eng::RectTransform>()->setScreenPosition({700, 400});
  events.raise({.kind = K::Hit, .where = std::nullopt, .amount = 10});
  f.h.run(0.02);
  ASSERT_TRUE(marker.gameObject().activeSelf());
  EXPECT_GT(marker.finalColor().a, 0.8f);
  const eng::Vec2 at = marker.rectTransform()->screenPosition();
  const eng::Vec2 crossAt = cross.getComponent<eng::RectTransform>()->screenPosition();
  EXPECT_NEAR(at.x, crossAt.x, 1.0f);
  EXPECT_NEAR(at.y, crossAt.y, 1.0f);
  f.h.run(0.3);
  EXPECT_FALSE(marker.gameObject().activeSelf());

  // A kill: red and longer; in a form without a crosshair, at the centre.
  cross.setActive(false);
  events.raise({.kind = K::Kill, .where = eng::Vec3{0}, .amount = 10});
  f.h.run(0.3);
  ASSERT_TRUE(marker.gameObject().activeSelf());
  EXPECT_LT(marker.color.g, 0.5f);
  EXPECT_NEAR(marker.rectTransform()->localPosition().x, 0.0f, 0.5f);
  f.h.run(0.3);
  EXPECT_FALSE(marker.gameObject().activeSelf());

  // Hurt from the right, from behind, and from nowhere in particular.
  const eng::Transform& view = eng::Camera::main()->transform();
  eng::Vec3 ahead = view.forward();
  ahead.y = 0;
  ahead = glm::normalize(ahead);
  const eng::Vec3 right{ahead.z, 0, -ahead.x};
  struct Hurt {
    const char* from;
    std::optional<eng::Vec3> where;
    bool arrow;
    float turn;  // degrees, 0 up
  };
  const Hurt hurts[] = {
      {"the right", view.position() + right * 20.0f, true, -90.0f},
      {"behind", view.position() - ahead * 20.0f, true, 180.0f},
      {"ahead", view.position() + ahead * 20.0f + eng::Vec3{0, 5, 0}, true, 0.0f},
      {"nowhere", std::nullopt, false, 0.0f},
  };
  for (const Hurt& c : hurts) {
    f.h.run(1.5);
    ASSERT_FALSE(edge.gameObject().activeSelf()) << c.from;
    ASSERT_FALSE(arrow.gameObject().activeSelf()) << c.from;
    events.raise({.kind = K::Hurt, .where = c.where, .amount = 1});
    f.h.run(0.02);
    EXPECT_TRUE(edge.gameObject().activeSelf()) << c.from;
    EXPECT_GT(edge.finalColor().a, 0.4f) << c.from;
    EXPECT_EQ(arrow.gameObject().activeSelf(), c.arrow) << c.from;
    if (!c.arrow) continue;
    const CombatOverlay& overlay = *f.h.obj("combatCues")->getComponent<CombatOverlay>();
    const float turn = std::remainder(overlay.arrowTurn() - c.turn, 360.0f);
    EXPECT_NEAR(turn, 0.0f, 2.0f) << c.from;
    const eng::Vec2 p = arrow.rectTransform()->localPosition();
    EXPECT_NEAR(glm::length(p), overlay.arrowRadius, 1.0f) << c.from;
  }
  f.h.run(1.5);

  // Low health: the edge pulses between two levels, and goes at death.
  f.h.gm().ReducePlayerHealth(80.0f);
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 50; ++i) {
    f.h.run(0.02);
    ASSERT_TRUE(low.gameObject().activeSelf());
    lowest = std::min(lowest, low.finalColor().a);
    highest = std::max(highest, low.finalColor().a);
  }
  EXPECT_GT(highest - lowest, 0.25f);
  EXPECT_GT(lowest, 0.2f);
  f.h.gm().ReducePlayerHealth(50.0f);
  f.h.run(0.05);
  EXPECT_FALSE(low.gameObject().activeSelf());
}

// The menus in front of the missions click on every press as well.
TEST(CombatFeedback, EveryMenuButtonClicks) {
  for (const char* scene : {scenes::kMainMenu, scenes::kLevelSelection}) {
    GamePlayHarness h({{keys::kUnlockLevels, 10}});
    h.engine().loadScene(scene);
    h.engine().flushSceneLoad();
    h.engine().frame(0.0f);
    const ButtonClicks* clicks = h.engine().findObjectOfType<ButtonClicks>();
    ASSERT_TRUE(clicks) << scene;
    std::vector<eng::Button*> buttons;
    h.engine().forEachObject([&](const eng::GameObject& g) {
      if (auto* b = g.getComponent<eng::Button>(); b && b->interactable() && b->isActiveAndEnabled()) buttons.push_back(b);
    });
    EXPECT_GE(buttons.size(), 2u) << scene;
    for (eng::Button* b : buttons) {
      const int before = clicks->clicks();
      b->press();
      EXPECT_EQ(clicks->clicks(), before + 1) << scene << " " << b->gameObject().name();
    }
  }
}

}  // namespace
}  // namespace game
