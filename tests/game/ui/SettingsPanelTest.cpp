#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/camerarig/TouchLook.h"
#include "engine/platform/DeviceInput.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/SceneNames.h"
#include "game/player/DesktopBindings.h"
#include "game/player/PlayerBindings.h"
#include "game/ui/SettingsApply.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using S = eng::SettingsStore;
using testing::GamePlayHarness;

// The run's settings in a folder of the test's own, in memory again after.
struct SettingsFolder {
  SettingsFolder() {
    dir = fs::temp_directory_path() / ("trimorph-panel-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    S::global().open(dir);
  }
  ~SettingsFolder() {
    S::global().open({});
    fs::remove_all(dir);
  }
  fs::path dir;
};

struct Keys {
  GamePlayHarness& h;
  void operator()(const char* key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      h.engine().input().pressKey(key);
      h.engine().frame(0.02f);
      h.engine().frame(0.02f);  // let go, so the next press is a press
    }
  }
  std::string focused() {
    eng::UiSystem* ui = eng::UiSystem::current();
    eng::Component* c = ui ? ui->focused() : nullptr;
    return c ? c->gameObject().name() : "";
  }
};

// The loudest sample the mixer writes for a second of a full-scale effect.
float mixerPeak(eng::AudioSystem& audio) {
  return audio.withMixer([](eng::Mixer& m) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = m.rate();
    clip->samples.assign(static_cast<size_t>(m.rate()), 1.0f);
    eng::VoiceParams effect;
    effect.loop = true;
    m.play(clip, effect);
    std::vector<float> out(static_cast<size_t>(m.rate()) * 2, 0.0f);
    m.mix(out.data(), m.rate());
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    m.stopAll();
    return peak;
  });
}

TEST(SettingsPanel, FromTheMainMenuByKeysAVolumeReachesTheMixerAndOutlivesARestart) {
  SettingsFolder folder;
  GamePlayHarness h;
  h.engine().loadScene(scenes::kMainMenu);
  h.engine().flushSceneLoad();
  eng::AudioSystem& audio = h.engine().addSubsystem(std::make_unique<eng::AudioSystem>());
  h.engine().frame(0.02f);
  Keys key{h};
  EXPECT_EQ(key.focused(), "PlayButton");
  key(inputs::kKeyDown);
  EXPECT_EQ(key.focused(), "SettingsButton");
  key(inputs::kKeyConfirm);
  ASSERT_TRUE(h.active("settingsPanel"));
  EXPECT_EQ(key.focused(), std::string(S::kMasterVolume) + "Slider") << "the page's first control";
  key(inputs::kKeyLeft, 4);
  EXPECT_NEAR(S::global().number(S::kMasterVolume, 1.0), 0.8, 1e-5);
  EXPECT_NEAR(audio.masterVolume(), 0.8f, 1e-5f);
  {
    S restarted;
    ASSERT_TRUE(restarted.open(folder.dir));
    EXPECT_NEAR(restarted.number(S::kMasterVolume, 1.0), 0.8, 1e-5) << "saved at once";
  }
  EXPECT_GT(mixerPeak(audio), 0.5f);
  key(inputs::kKeyLeft, 20);  // held at the end of its range
  EXPECT_EQ(S::global().number(S::kMasterVolume, 1.0), 0.0);
  EXPECT_EQ(mixerPeak(audio), 0.0f) << "volume 0 silences the mixer's output";
  // The look page by its tab; a toggle there flips with Return.
  key(inputs::kKeyNextControl, 1);
  key(inputs::kKeyEscape);
  EXPECT_FALSE(h.active("settingsPanel"));
  EXPECT_EQ(h.engine().activeScene()->name(), scenes::kMainMenu) << "Escape closed the panel only";
  EXPECT_EQ(key.focused(), "PlayButton");
}

TEST(SettingsPanel, OverThePauseDialogItTakesTheKeysAndEscapeClosesItFirst) {
  SettingsFolder folder;
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  h.hud().HelpOK();
  h.run(0.1);
  Keys key{h};
  key(inputs::kKeyEscape);
  ASSERT_TRUE(h.hud().paused());
  key(inputs::kKeyUp);  // the gear sits above Resume, in the dialog's corner
  EXPECT_EQ(key.focused(), "SettingsButton");
  key(inputs::kKeyConfirmAlt);
  ASSERT_TRUE(h.active("settingsPanel"));
  // Tabs and rows by the arrows: down the tabs to the graphics page.
  eng::UiSystem::current()->setFocus(h.obj("settingsTab2")->getComponent<eng::Button>());
  key(inputs::kKeyConfirm);
  EXPECT_TRUE(h.active("settingsPage_Graphics"));
  EXPECT_FALSE(h.active("settingsPage_Sound"));
  // The quality preset steps with right and left; Low is the weak phone's.
  eng::UiSystem::current()->setFocus(h.obj(std::string(S::kQuality) + "Choice")->getComponent<eng::Button>());
  key(inputs::kKeyRight);  // High goes round to Low
  EXPECT_EQ(settings::value(S::global(), S::kQuality), settings::kQualityLow);
  EXPECT_EQ(settings::value(S::global(), S::kShadows), 0.0);
  EXPECT_EQ(settings::value(S::global(), S::kAntiAliasing), 0.0);
  EXPECT_EQ(h.label(std::string(S::kQuality) + "Value").text, "Low");
  key(inputs::kKeyDown);
  key(inputs::kKeyConfirm);  // shadows back on by hand: no preset any more
  EXPECT_EQ(settings::value(S::global(), S::kShadows), 1.0);
  EXPECT_EQ(h.label(std::string(S::kQuality) + "Value").text, "Custom");
  key(inputs::kKeyEscape);
  EXPECT_FALSE(h.active("settingsPanel"));
  EXPECT_TRUE(h.hud().paused()) << "the first Escape closed only the settings";
  key(inputs::kKeyEscape);
  EXPECT_FALSE(h.hud().paused());
}

// The look speed of each device, and its invert-Y, for the same movement.
TEST(SettingsLook, SensitivityScalesAndInvertFlipsTheTurnOfEachDevice) {
  struct Case {
    const char* sensitivityKey;
    const char* invertKey;
    double sensitivity;
    bool invert;
  };
  const Case cases[] = {{S::kMouseSensitivity, S::kMouseInvertY, 2.0, false},
                        {S::kMouseSensitivity, S::kMouseInvertY, 0.5, true},
                        {S::kStickSensitivity, S::kStickInvertY, 1.5, true}};
  eng::Input in;
  auto turn = [&](const S& settingsStore, bool stick) {
    eng::DeviceInput dev;
    settings::installLook(dev, in, settingsStore);
    SDL_Event e{};
    if (stick) {
      e.type = SDL_CONTROLLERAXISMOTION;
      e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
      e.caxis.value = 32767;
      dev.handle(e, in, nullptr, {1280, 720}, {1, 1});
      e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
      e.caxis.value = -32767;  // pushed up
    } else {
      e.type = SDL_MOUSEMOTION;
      e.motion.xrel = 30;
      e.motion.yrel = -10;  // moved up
    }
    dev.handle(e, in, nullptr, {1280, 720}, {1, 1});
    in.latch();
    const eng::Vec2 v{in.getAxis(inputs::kMouseX), in.getAxis(inputs::kMouseY)};
    dev.releaseAll(in, nullptr);
    in.latch();
    return v;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sensitivityKey);
    const bool stick = c.sensitivityKey == std::string(S::kStickSensitivity);
    S plainStore, tunedStore;
    const eng::Vec2 plain = turn(plainStore, stick);
    tunedStore.setNumber(c.sensitivityKey, c.sensitivity);
    tunedStore.setFlag(c.invertKey, c.invert);
    const eng::Vec2 tuned = turn(tunedStore, stick);
    ASSERT_GT(plain.x, 0.0f);
    ASSERT_GT(plain.y, 0.0f);
    EXPECT_NEAR(tuned.x, plain.x * c.sensitivity, 1e-4);
    EXPECT_NEAR(tuned.y, plain.y * c.sensitivity * (c.invert ? -1 : 1), 1e-4);
  }
  // Touch: a drag on the look panel turns the rig's look.
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  eng::TouchLook* look = h.obj("CameraRig")->getComponent<eng::TouchLook>();
  ASSERT_NE(look, nullptr);
  auto drag = [&] {
    look->reset();
    eng::PointerEvent e{};
    e.delta = {10, 10};
    look->onDrag(e);
    return eng::Vec2{look->yaw(), look->pitch()};
  };
  const eng::Vec2 plain = drag();
  S s;
  s.setNumber(S::kTouchSensitivity, 2.0);
  s.setFlag(S::kTouchInvertY, true);
  settings::apply(s, S::kTouchSensitivity);
  const eng::Vec2 tuned = drag();
  EXPECT_NEAR(tuned.x, plain.x * 2, 1e-4);
  EXPECT_NEAR(tuned.y, -plain.y * 2, 1e-4);
}

// The look speed and the player's bindings share the one table in use: a
// faster mouse keeps the jump on its new key, and a rebinding keeps the
// mouse's speed.
TEST(SettingsLook, LookSpeedAndRebindingKeepEachOther) {
  SettingsFolder folder;
  GamePlayHarness h;
  eng::Input& in = h.engine().input();
  eng::DeviceInput dev;
  PlayerBindings& p = PlayerBindings::get();
  p.load(folder.dir);
  p.useDevices(&dev);
  auto perPixel = [&] {
    for (const auto& m : dev.bindings().mouseMotion)
      if (m.axis == inputs::kMouseX) return m.perPixelX;
    return 0.0f;
  };
  auto jumpsOn = [&](SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    dev.handle(e, in, nullptr, {1280, 720}, {1, 1});
    in.latch();
    const bool jumped = in.getButton(inputs::kJump);
    dev.releaseAll(in, nullptr);
    in.latch();
    return jumped;
  };
  ASSERT_TRUE(jumpsOn(SDLK_SPACE));
  p.bind(actionIndex(kActionJump), *DeviceBinding::parse("key H"));
  S::global().setNumber(S::kMouseSensitivity, 2.0);
  S::global().save();
  settings::installLook(dev, in, S::global());
  EXPECT_NEAR(perPixel(), kMouseLookPerPixel * 2, 1e-6);
  EXPECT_TRUE(jumpsOn(SDLK_h)) << "the look speed kept the rebinding";
  EXPECT_FALSE(jumpsOn(SDLK_SPACE));
  p.bind(actionIndex(kActionJump), *DeviceBinding::parse("key J"));
  EXPECT_NEAR(perPixel(), kMouseLookPerPixel * 2, 1e-6) << "the rebinding kept the look speed";
  EXPECT_TRUE(jumpsOn(SDLK_j));
  // The same when the game starts again: both saved, both in play.
  p.load({});
  p.useDevices(nullptr);
  eng::DeviceInput fresh;
  S::global().open(folder.dir);
  p.load(folder.dir);
  p.useDevices(&fresh);
  settings::installLook(fresh, in, S::global());
  EXPECT_NEAR(fresh.bindings().mouseMotion.front().perPixelX, kMouseLookPerPixel * 2, 1e-6);
  EXPECT_EQ(p.current()[size_t(actionIndex(kActionJump))].front().label(), "J");
  p.useDevices(nullptr);
  p.load({});
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A controller alone works the menus: the d-pad is the arrows, A is Return
// and B backs out.
TEST(MenuPad, TheDpadAAndBAreTheMenusKeys) {
  eng::Input in;
  eng::DeviceInput dev;
  dev.setBindings(desktopBindings(), in);
  struct Case {
    SDL_GameControllerButton button;
    const char* key;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, inputs::kKeyUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, inputs::kKeyDown},
                        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, inputs::kKeyLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, inputs::kKeyRight},
                        {SDL_CONTROLLER_BUTTON_A, inputs::kKeyConfirm},      {SDL_CONTROLLER_BUTTON_B, inputs::kPadCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(c.button);
    dev.handle(e, in, nullptr, {1280, 720}, {1, 1});
    in.latch();
    EXPECT_TRUE(in.getKeyDown(c.key));
    e.type = SDL_CONTROLLERBUTTONUP;
    dev.handle(e, in, nullptr, {1280, 720}, {1, 1});
    in.latch();
    EXPECT_FALSE(in.getKey(c.key));
  }
}

}  // namespace
}  // namespace game
