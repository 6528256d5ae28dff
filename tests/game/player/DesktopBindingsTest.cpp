#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/platform/DeviceInput.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/player/DesktopBindings.h"
#include "tests/engine/platform/SdlEvents.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;

using eng::testing::key;
using eng::testing::padAxis;
SDL_Event mouse(Uint8 button, bool down) { return eng::testing::mouseButton(button, down); }
SDL_Event pad(SDL_GameControllerButton b, bool down) { return eng::testing::padButton(b, down); }

// One device input: the event that starts it and the one that ends it.
struct Press {
  SDL_Event down, up;
};
Press keyPress(SDL_Keycode k) { return {key(k, true), key(k, false)}; }
Press mousePress(Uint8 b) { return {mouse(b, true), mouse(b, false)}; }
Press padPress(SDL_GameControllerButton b) { return {pad(b, true), pad(b, false)}; }
Press padPull(SDL_GameControllerAxis a, Sint16 v) { return {padAxis(a, v), padAxis(a, 0)}; }

class DesktopBindings : public ::testing::Test {
 protected:
  void SetUp() override { dev.setBindings(desktopBindings(), eng::input()); }
  void feed(const SDL_Event& e) { dev.handle(e, eng::input(), nullptr, {1280, 720}, {1, 1}); }
  eng::Engine engine;
  eng::DeviceInput dev;
};

// The table of docs/controls.md, device by device.
TEST_F(DesktopBindings, EveryDeviceFeedsTheInputsTheControlsPageLists) {
  using namespace inputs;
  struct Case {
    Press press;
    const char* input;
    std::optional<float> value;  // none: a button
  };
  constexpr std::nullopt_t button = std::nullopt;
  const Case cases[] = {
      {keyPress(SDLK_SPACE), kJump, button},          {keyPress(SDLK_SPACE), kCarBrake, 1},
      {keyPress(SDLK_LSHIFT), kCarBrake, 1},     {keyPress(SDLK_j), kFireBullets, button},
      {keyPress(SDLK_j), kFireBullets1, button},      {keyPress(SDLK_LCTRL), kFireBullets, button},
      {keyPress(SDLK_LCTRL), kFireBullets1, button},  {keyPress(SDLK_k), kFireMissile, button},
      {keyPress(SDLK_k), kFireMissile1, button},      {keyPress(SDLK_e), kFireMissile, button},
      {keyPress(SDLK_e), kFireMissile1, button},      {keyPress(SDLK_a), kHorizontal, -1},
      {keyPress(SDLK_d), kHorizontal, 1},        {keyPress(SDLK_LEFT), kHorizontal, -1},
      {keyPress(SDLK_RIGHT), kCarSteer, 1},      {keyPress(SDLK_a), kCarSteer, -1},
      {keyPress(SDLK_w), kVertical, 1},          {keyPress(SDLK_DOWN), kVertical, -1},
      {keyPress(SDLK_UP), kCarThrottle, 1},      {keyPress(SDLK_s), kCarThrottle, -1},
      {mousePress(SDL_BUTTON_LEFT), kFireBullets, button},  {mousePress(SDL_BUTTON_LEFT), kFireBullets1, button},
      {mousePress(SDL_BUTTON_RIGHT), kFireMissile, button}, {mousePress(SDL_BUTTON_RIGHT), kFireMissile1, button},
      {padPress(SDL_CONTROLLER_BUTTON_A), kJump, button},
      {padPress(SDL_CONTROLLER_BUTTON_X), kFireBullets, button},
      {padPress(SDL_CONTROLLER_BUTTON_X), kFireBullets1, button},
      {padPress(SDL_CONTROLLER_BUTTON_B), kFireMissile, button},
      {padPress(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), kFireMissile1, button},
      {padPull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000), kFireBullets, button},
      {padPull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000), kFireBullets1, button},
      {padPull(SDL_CONTROLLER_AXIS_LEFTX, 32767), kHorizontal, 1},
      {padPull(SDL_CONTROLLER_AXIS_LEFTX, -32767), kCarSteer, -1},
      {padPull(SDL_CONTROLLER_AXIS_LEFTY, 32767), kVertical, -1},  // stick down: back
      {padPull(SDL_CONTROLLER_AXIS_LEFTY, -32767), kCarThrottle, 1},
      {padPull(SDL_CONTROLLER_AXIS_LEFTY, 5000), kVertical, 0},  // inside the dead zone
      {padPull(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), kCarBrake, 1},
      {padPull(SDL_CONTROLLER_AXIS_RIGHTX, 16383), kMouseX, (16383.0f / 32767 - kStickDeadZone) / (1 - kStickDeadZone) * 2},
      {padPull(SDL_CONTROLLER_AXIS_RIGHTY, 32767), kMouseY, -1},  // x2, held in range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    feed(c.press.down);
    engine.frame(0.016f);
    if (!c.value) {
      EXPECT_TRUE(eng::input().getButtonDown(c.input));
    } else {
      EXPECT_NEAR(eng::input().getAxis(c.input), *c.value, 1e-4f);
    }
    feed(c.press.up);
    engine.frame(0.016f);
    EXPECT_FALSE(eng::input().getButton(c.input));
    EXPECT_EQ(eng::input().getAxis(c.input), 0.0f);
  }
  // The mouse turns the view by a tenth of a unit per pixel; up is positive.
  SDL_Event mv{};
  mv.type = SDL_MOUSEMOTION;
  mv.motion.xrel = 30;
  mv.motion.yrel = 10;
  feed(mv);
  engine.frame(0.016f);
  EXPECT_NEAR(eng::input().getAxis(inputs::kMouseX), 3.0f, 1e-5f);
  EXPECT_NEAR(eng::input().getAxis(inputs::kMouseY), -1.0f, 1e-5f);
  // The controller's Start button is the raw key Escape.
  feed(pad(SDL_CONTROLLER_BUTTON_START, true));
  engine.frame(0.016f);
  EXPECT_TRUE(eng::input().getKeyDown(inputs::kKeyEscape));
  // Its A is also Return, the dialogs' confirm.
  feed(pad(SDL_CONTROLLER_BUTTON_A, true));
  engine.frame(0.016f);
  EXPECT_TRUE(eng::input().getKeyDown(inputs::kKeyConfirm));
  // Its Y is the car key, which presses the car button or the car's robot button.
  feed(pad(SDL_CONTROLLER_BUTTON_Y, true));
  engine.frame(0.016f);
  EXPECT_TRUE(eng::input().getKeyDown(inputs::kKeyChangeCar));
  // Tab is the shooting-mode key beside Q.
  feed(key(SDLK_TAB, true));
  engine.frame(0.016f);
  EXPECT_TRUE(eng::input().getKeyDown(inputs::kKeyShootingMode));
}

// The fire, missile and jump buttons take keys, mouse and controller only
// while their on-screen buttons are shown: hidden, a device can do nothing
// the screen does not offer.
TEST(DesktopControlsGate, DevicesHoldTheRobotsButtonsOnlyWhileTheyAreShown) {
  using namespace inputs;
  struct Case {
    const char* input;
    const char* shownBy;
    std::vector<Press> presses;
  };
  const Case cases[] = {
      {kFireBullets, "fireButton",
       {keyPress(SDLK_j), mousePress(SDL_BUTTON_LEFT), padPress(SDL_CONTROLLER_BUTTON_X),
        padPull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000)}},
      {kFireMissile, "playerMissileBtn",
       {keyPress(SDLK_k), mousePress(SDL_BUTTON_RIGHT), padPress(SDL_CONTROLLER_BUTTON_B)}},
      {kJump, "jumpBtn", {keyPress(SDLK_SPACE), padPress(SDL_CONTROLLER_BUTTON_A)}},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.presses.size(); ++i) {
      SCOPED_TRACE(std::string(c.input) + " by device input " + std::to_string(i));
      GamePlayHarness h({{keys::kStoryBox, 1}});
      h.load();
      h.hud().HelpOK();  // the instructions' dialog, while up, has the devices
      eng::DeviceInput dev;
      dev.setBindings(desktopBindings(), eng::input());
      auto feed = [&](const SDL_Event& e) { dev.handle(e, eng::input(), nullptr, {1280, 720}, {1, 1}); };
      eng::GameObject* control = h.obj(c.shownBy);
      ASSERT_NE(control, nullptr);
      control->setActive(false);
      h.engine().frame(0.02f);
      feed(c.presses[i].down);
      h.run(0.1, 0.02f);
      EXPECT_FALSE(eng::input().getButton(c.input)) << "hidden: the device is shut out";
      control->setActive(true);
      h.run(0.1, 0.02f);
      EXPECT_TRUE(eng::input().getButton(c.input)) << "shown: the device that is held counts";
      control->setActive(false);
      h.run(0.1, 0.02f);
      EXPECT_FALSE(eng::input().getButton(c.input)) << "hidden again";
      eng::input().pressButton(c.input);  // the screen, a script or the bot still may
      h.engine().frame(0.02f);
      EXPECT_TRUE(eng::input().getButtonDown(c.input));
      feed(c.presses[i].up);
    }
  }
}

}  // namespace
}  // namespace game
