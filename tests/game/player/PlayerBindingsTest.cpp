#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInput.h"
#include "game/gameplay/InputNames.h"
#include "game/player/DesktopBindings.h"
#include "game/player/PlayerBindings.h"
#include "tests/engine/platform/SdlEvents.h"

namespace game {
namespace {
namespace fs = std::filesystem;
using eng::testing::key;

DeviceBinding keyOf(SDL_Keycode k) { return {DeviceBinding::Device::Key, int(k), 0}; }

class PlayerBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::setEcho(false);
    eng::Log::clear();
    dir = fs::temp_directory_path() / ("trimorph-bindings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeSettings(R"({"masterVolume": 0.25})");
    restart();
  }
  void TearDown() override {
    p.useDevices(nullptr);
    p.load({});
    fs::remove_all(dir);
  }
  void writeSettings(const std::string& text) { std::ofstream(dir / "settings.json") << text; }
  nlohmann::json savedFile() const {
    std::ifstream in(dir / "settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
  }
  // A new run: the bindings read from the file onto a fresh device input.
  void restart() {
    dev = std::make_unique<eng::DeviceInput>();
    p.load(dir);
    p.useDevices(dev.get());
  }
  // A press of the key: did it press the button (or raw key)?
  bool pressGives(SDL_Keycode k, const char* button, bool raw = false) {
    dev->handle(key(k, true), eng::input(), nullptr, {1280, 720}, {1, 1});
    engine.frame(0.016f);
    const bool got = raw ? eng::input().getKeyDown(button) : eng::input().getButtonDown(button);
    dev->handle(key(k, false), eng::input(), nullptr, {1280, 720}, {1, 1});
    engine.frame(0.016f);
    return got;
  }
  eng::Engine engine;
  std::unique_ptr<eng::DeviceInput> dev;
  PlayerBindings& p = PlayerBindings::get();
  fs::path dir;
};

TEST_F(PlayerBindingsTest, ARebindingTakesEffectAtOnceAndSurvivesARestart) {
  using namespace inputs;
  EXPECT_TRUE(pressGives(SDLK_SPACE, kJump));
  p.bind(actionIndex(kActionJump), keyOf(SDLK_h));
  p.bind(actionIndex("Stomp"), keyOf(SDLK_b));  // an action the game reads as a raw key
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "at once" : "after a restart");
    EXPECT_TRUE(pressGives(SDLK_h, kJump));
    EXPECT_FALSE(pressGives(SDLK_SPACE, kJump));
    EXPECT_TRUE(pressGives(SDLK_b, kKeyStomp, true));
    EXPECT_FALSE(pressGives(SDLK_g, kKeyStomp, true));
    // Space still brakes the car: that binding was never the jump's.
    dev->handle(key(SDLK_SPACE, true), eng::input(), nullptr, {1280, 720}, {1, 1});
    engine.frame(0.016f);
    EXPECT_EQ(eng::input().getAxis(kCarBrake), 1.0f);
    dev->handle(key(SDLK_SPACE, false), eng::input(), nullptr, {1280, 720}, {1, 1});
    restart();
  }
  const nlohmann::json file = savedFile();
  EXPECT_EQ(file["bindings"]["Jump"], nlohmann::json({"key H", "pad a"}));
  EXPECT_EQ(file["bindings"]["Stomp"], nlohmann::json({"key B", "pad leftstick"}));
  EXPECT_EQ(file["masterVolume"], 0.25) << "the other settings in the file stay";
  // Reset puts back the game's table, saved too.
  p.resetToDefaults();
  restart();
  EXPECT_TRUE(pressGives(SDLK_SPACE, kJump));
  EXPECT_TRUE(pressGives(SDLK_g, kKeyStomp, true));
}

TEST_F(PlayerBindingsTest, ABindingTakenFromAnotherActionLeavesItUnboundAndClashesShowOnBothRows) {
  const int jump = actionIndex(kActionJump), stomp = actionIndex("Stomp"), brake = actionIndex("Brake");
  const int guns = actionIndex(kActionFireGuns);
  EXPECT_EQ(p.bind(jump, keyOf(SDLK_g)), std::vector<int>{stomp});
  for (const DeviceBinding& b : p.current()[size_t(stomp)]) EXPECT_TRUE(b.onController()) << b.name();
  EXPECT_FALSE(pressGives(SDLK_g, inputs::kKeyStomp, true));
  EXPECT_TRUE(pressGives(SDLK_g, inputs::kJump));
  // The jump (on foot) and the car's brake are never live together: they may share a key.
  EXPECT_TRUE(p.bind(jump, keyOf(SDLK_LSHIFT)).empty());
  EXPECT_TRUE(conflictsOf(p.current(), brake).empty());
  // Bindings a hand-edited file gives two live actions are clashes on both.
  writeSettings(R"({"bindings": {"Jump": ["key J"]}})");
  restart();
  EXPECT_EQ(conflictsOf(p.current(), jump), std::vector<int>{guns});
  EXPECT_EQ(conflictsOf(p.current(), guns), std::vector<int>{jump});
  // A controller binding moves the same way: Y from the car to the stomp.
  const int car = actionIndex("ChangeCar");
  EXPECT_EQ(p.bind(stomp, *DeviceBinding::parse("pad y")), std::vector<int>{car});
}

TEST_F(PlayerBindingsTest, ADamagedBindingsSectionMeansDefaultsForWhatItCannotSay) {
  const int jump = actionIndex(kActionJump), stomp = actionIndex("Stomp");
  const ActionBindings defaults = defaultActionBindings();
  struct Case {
    const char* file;
    std::vector<DeviceBinding> jump, stomp;
    const char* logged;  // in the one line about names it ignored, or null
  };
  const Case cases[] = {
      {R"({"masterVolume": 0.25, "bindings": 5})", defaults[size_t(jump)], defaults[size_t(stomp)], nullptr},
      {R"({"masterVolume": 0.25, "bindings": {"Jump": "key H"}})", defaults[size_t(jump)], defaults[size_t(stomp)], "Jump"},
      {R"({"masterVolume": 0.25, "bindings": {"Flying": ["key X"], "Stomp": ["key Nope", "key B", "mouse 9"]}})",
       defaults[size_t(jump)], {keyOf(SDLK_b)}, "Flying, Stomp: key Nope, Stomp: mouse 9"},
      {R"({"bindings": {"Jump": [)", defaults[size_t(jump)], defaults[size_t(stomp)], nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    eng::Log::clear();
    writeSettings(c.file);
    restart();
    EXPECT_EQ(p.current()[size_t(jump)], c.jump);
    EXPECT_EQ(p.current()[size_t(stomp)], c.stomp);
    int lines = 0;
    for (const auto& l : eng::Log::lines())
      if (l.text.find("the game does not know were ignored") != std::string::npos) {
        ++lines;
        if (c.logged) {
          EXPECT_NE(l.text.find(c.logged), std::string::npos) << l.text;
        }
      }
    EXPECT_EQ(lines, c.logged ? 1 : 0);
    // The game still plays on what it has.
    EXPECT_TRUE(pressGives(SDLK_SPACE, inputs::kJump));
  }
}

// Every name the file can hold reads back as the binding it came from.
TEST(DeviceBindingNames, EveryDefaultBindingReadsBackFromItsName) {
  for (const auto& list : defaultActionBindings())
    for (const DeviceBinding& b : list) {
      SCOPED_TRACE(b.name());
      EXPECT_EQ(DeviceBinding::parse(b.name()), b);
      EXPECT_FALSE(b.label().empty());
    }
  for (const char* bad : {"", "key", "key Nope", "pad lefttrigger-", "pad leftx", "mouse 9", "joy a"})
    EXPECT_FALSE(DeviceBinding::parse(bad)) << bad;
}

}  // namespace
}  // namespace game
