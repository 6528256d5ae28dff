#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInput.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/platform/SdlEvents.h"

namespace {

using namespace eng::testing;

// A table of the engine's own test names: the engine knows no game input.
eng::InputBindings testBindings() {
  eng::InputBindings b;
  b.keys = {{SDLK_x, "Shoot"}, {SDLK_z, "Shoot"}, {SDLK_x, "Also"}};
  b.keyAxes = {{SDLK_a, SDLK_d, "Side"}, {SDLK_LEFT, SDLK_RIGHT, "Side"}, {SDLK_UNKNOWN, SDLK_b, "Brake"}};
  b.mouseButtons = {{SDL_BUTTON_LEFT, "Shoot"}, {SDL_BUTTON_RIGHT, "Big"}};
  b.mouseMotion = {{"LookX", 0.5f, 0.0f}, {"LookY", 0.0f, 0.25f}};
  b.controllerButtons = {{SDL_CONTROLLER_BUTTON_A, "Shoot"}, {SDL_CONTROLLER_BUTTON_START, "menu", true}};
  b.controllerAxes = {{SDL_CONTROLLER_AXIS_LEFTX, "Side", -2.0f, 0.5f}};
  b.controllerAxisButtons = {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Shoot", 0.5f}};
  return b;
}

class DeviceInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Canvas::setScreenSize({1280, 720});
    dev.setBindings(testBindings(), eng::input());
  }
  void feed(const SDL_Event& e) { dev.handle(e, eng::input(), &ui, {1280, 720}, {1, 1}); }
  void frame() { engine.frame(0.016f); }
  bool held(const char* button) const { return eng::input().getButton(button); }
  float axis(const char* name) const { return eng::input().getAxis(name); }
  eng::Engine engine;
  eng::UiSystem& ui = engine.addSubsystem(std::make_unique<eng::UiSystem>());
  eng::DeviceInput dev;
};

TEST_F(DeviceInputTest, KeysHoldTheirButtonsAndAxesWhileAnyOfThemIsDown) {
  feed(key(SDLK_x, true));
  frame();
  EXPECT_TRUE(eng::input().getButtonDown("Shoot"));
  EXPECT_TRUE(held("Also")) << "one key may feed several buttons";
  feed(key(SDLK_z, true));
  feed(key(SDLK_x, false));
  frame();
  EXPECT_TRUE(held("Shoot")) << "the other key still holds it";
  EXPECT_FALSE(held("Also"));
  feed(key(SDLK_z, false));
  frame();
  EXPECT_FALSE(held("Shoot"));

  struct Case {
    std::vector<SDL_Keycode> down;
    float side, brake;
  };
  const Case cases[] = {
      {{SDLK_a}, -1, 0},          {{SDLK_RIGHT}, 1, 0},         {{SDLK_a, SDLK_d}, 0, 0},  // opposites cancel
      {{SDLK_a, SDLK_LEFT}, -1, 0}, {{SDLK_b}, 0, 1},           {{}, 0, 0},
  };
  for (const Case& c : cases) {
    for (SDL_Keycode k : c.down) feed(key(k, true));
    frame();
    EXPECT_EQ(axis("Side"), c.side) << c.down.size();
    EXPECT_EQ(axis("Brake"), c.brake);
    for (SDL_Keycode k : c.down) feed(key(k, false));
    frame();
    EXPECT_EQ(axis("Side"), 0.0f);
  }
  // Two keys on one side: letting go of one keeps the axis.
  feed(key(SDLK_a, true));
  feed(key(SDLK_LEFT, true));
  feed(key(SDLK_LEFT, false));
  frame();
  EXPECT_EQ(axis("Side"), -1.0f);

  // Every key is a raw key by name, bound or not; focus lost lets go of all.
  feed(key(SDLK_ESCAPE, true));
  frame();
  EXPECT_TRUE(eng::input().getKeyDown("escape"));
  dev.releaseAll(eng::input(), &ui);
  feed(key(SDLK_d, true));  // the a key came up elsewhere
  frame();
  EXPECT_EQ(axis("Side"), 1.0f);
}

TEST_F(DeviceInputTest, MouseButtonsHoldOffTheUiAndMotionFeedsLookAxes) {
  auto& canvas = eng::ui::canvas("C");
  eng::ui::button(canvas.gameObject(), "Menu", {0, 1}, {0, 0}, {200, 100}, "Menu");  // top-left corner
  feed(mouseButton(SDL_BUTTON_LEFT, true, 50, 50));  // window y is top-down: this is on the button
  frame();
  EXPECT_FALSE(held("Shoot"));
  feed(mouseButton(SDL_BUTTON_RIGHT, true, 50, 50));
  frame();
  EXPECT_TRUE(held("Big")) << "only the left button is the UI's pointer";
  feed(mouseButton(SDL_BUTTON_RIGHT, false, 50, 50));
  feed(mouseButton(SDL_BUTTON_LEFT, false, 50, 50));
  feed(mouseButton(SDL_BUTTON_LEFT, true, 640, 400));
  frame();
  EXPECT_TRUE(held("Shoot"));
  feed(mouseButton(SDL_BUTTON_LEFT, false, 640, 400));
  feed(mouseMotion(30, 8));  // right and down
  feed(mouseMotion(10, 0));
  frame();
  EXPECT_NEAR(axis("LookX"), 20.0f, 1e-5f);
  EXPECT_NEAR(axis("LookY"), -2.0f, 1e-5f);
  EXPECT_FALSE(held("Shoot"));
  frame();
  EXPECT_EQ(axis("LookX"), 0.0f) << "movement is counted once";
}

TEST_F(DeviceInputTest, WhileThePointerIsHeldForMouseLookTheButtonsFireAndTheUiGetsNothing) {
  auto& canvas = eng::ui::canvas("C");
  eng::ui::touchPanel(canvas.gameObject(), "Look", {0.5f, 0.5f}, {0, 0}, {800, 560});
  dev.setMouseLook(true);
  feed(mouseButton(SDL_BUTTON_LEFT, true, 640, 360));  // the screen centre, on the panel
  EXPECT_EQ(ui.pointersHeld(), 0);
  EXPECT_FALSE(ui.pointerOverUi(eng::UiSystem::kMousePointer));
  SDL_Event drag = mouseMotion(30, 0);
  drag.motion.state = SDL_BUTTON_LMASK;
  feed(drag);
  frame();
  EXPECT_TRUE(held("Shoot"));
  EXPECT_NEAR(axis("LookX"), 15.0f, 1e-5f);
  feed(mouseButton(SDL_BUTTON_RIGHT, true, 640, 360));
  frame();
  EXPECT_TRUE(held("Big"));
  feed(mouseButton(SDL_BUTTON_RIGHT, false, 640, 360));
  feed(mouseButton(SDL_BUTTON_LEFT, false, 640, 360));
  frame();
  EXPECT_FALSE(held("Shoot"));
  // The pointer given back, the same click is the UI's again.
  dev.setMouseLook(false);
  feed(mouseButton(SDL_BUTTON_LEFT, true, 640, 360));
  frame();
  EXPECT_EQ(ui.pointersHeld(), 1);
  EXPECT_FALSE(held("Shoot"));
  feed(mouseButton(SDL_BUTTON_LEFT, false, 640, 360));
}

TEST_F(DeviceInputTest, ControllerButtonsSticksAndTriggers) {
  struct Case {
    Sint16 stick;
    float side;
  };
  // Dead zone 0.5, scale -2: 0.75 of the travel is half of the live range.
  for (const Case& c : {Case{0, 0}, Case{16000, 0}, Case{24575, -1}, Case{-24575, 1}, Case{32767, -1}}) {
    feed(padAxis(SDL_CONTROLLER_AXIS_LEFTX, c.stick));
    frame();
    EXPECT_NEAR(axis("Side"), c.side, 1e-3f) << c.stick;
  }
  feed(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
  feed(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 15000));
  frame();
  EXPECT_FALSE(held("Shoot")) << "below the threshold";
  feed(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000));
  feed(padButton(SDL_CONTROLLER_BUTTON_A, true));
  frame();
  EXPECT_TRUE(held("Shoot"));
  feed(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
  frame();
  EXPECT_TRUE(held("Shoot")) << "the A button still holds it";
  feed(padButton(SDL_CONTROLLER_BUTTON_A, false));
  feed(padButton(SDL_CONTROLLER_BUTTON_START, true));
  frame();
  EXPECT_FALSE(held("Shoot"));
  EXPECT_TRUE(eng::input().getKeyDown("menu")) << "a controller button can stand for a raw key";
  dev.releaseController(eng::input());  // unplugged
  frame();
  EXPECT_FALSE(eng::input().getKey("menu"));
}

TEST_F(DeviceInputTest, ANewTableTakesOverAndLetsGoOfTheOld) {
  feed(key(SDLK_x, true));
  feed(padButton(SDL_CONTROLLER_BUTTON_A, true));
  frame();
  ASSERT_TRUE(held("Shoot"));
  eng::InputBindings b;
  b.keys = {{SDLK_f, "Shoot"}};
  dev.setBindings(b, eng::input());
  frame();
  EXPECT_FALSE(held("Shoot")) << "nothing stays held by a binding that is gone";
  feed(key(SDLK_x, false));
  feed(key(SDLK_x, true));
  frame();
  EXPECT_FALSE(held("Shoot"));
  feed(key(SDLK_f, true));
  frame();
  EXPECT_TRUE(held("Shoot"));
  EXPECT_EQ(dev.bindings().keys.size(), 1u);
  // Without a table the devices feed raw keys and the UI only.
  dev.setBindings({}, eng::input());
  feed(key(SDLK_x, true));
  feed(mouseButton(SDL_BUTTON_LEFT, true, 640, 400));
  frame();
  EXPECT_FALSE(held("Shoot"));
  EXPECT_TRUE(eng::input().getKey("x"));
}

TEST_F(DeviceInputTest, FingersAreSeparatePointers) {
  auto& canvas = eng::ui::canvas("C");
  auto& stick = eng::ui::stick(canvas.gameObject(), "Stick", {0, 0}, {40, 40}, 200);  // centre 140,140
  stick.deadZone = 0;
  stick.horizontalAxis = "Side";
  eng::ui::holdButton(canvas.gameObject(), "Fire", {1, 0}, {-40, 40}, {120, 120}, "Shoot");
  // normalised, top-down coordinates
  feed(finger(SDL_FINGERDOWN, 11, 140.0f / 1280, 1.0f - 140.0f / 720));
  feed(finger(SDL_FINGERDOWN, 22, 1180.0f / 1280, 1.0f - 100.0f / 720));
  feed(finger(SDL_FINGERMOTION, 11, (140.0f - 72.0f) / 1280, 1.0f - 140.0f / 720));
  frame();
  EXPECT_NEAR(axis("Side"), -1.0f, 1e-3f);
  EXPECT_TRUE(held("Shoot"));
  feed(finger(SDL_FINGERUP, 11, 0, 0));
  frame();
  EXPECT_EQ(axis("Side"), 0.0f);
  EXPECT_TRUE(held("Shoot"));
  dev.releaseAll(eng::input(), &ui);  // focus lost
  frame();
  EXPECT_FALSE(held("Shoot"));
}

}  // namespace

namespace {

// The entries a player's rebinding uses: a raw key moved onto another key,
// a stick's two halves onto the two sides of one axis, a d-pad button onto
// an axis, a trigger holding a raw key.
TEST_F(DeviceInputTest, MovedRawKeysHalfAxesAndButtonsOnAxes) {
  eng::InputBindings b;
  b.keys = {{SDLK_h, "g", true}};  // the "g" action now on H
  b.controllerAxes = {{SDL_CONTROLLER_AXIS_LEFTY, "Walk", -1.0f, 0.0f, -1}, {SDL_CONTROLLER_AXIS_LEFTY, "Walk", -1.0f, 0.0f, 1}};
  b.controllerButtonAxes = {{SDL_CONTROLLER_BUTTON_DPAD_UP, "Walk", 1.0f}};
  b.controllerAxisButtons = {{SDL_CONTROLLER_AXIS_TRIGGERLEFT, "c", 0.5f, true}};
  dev.setBindings(b, eng::input());
  auto& in = eng::input();
  feed(key(SDLK_g, true));
  frame();
  EXPECT_FALSE(in.getKey("g")) << "a raw key the table moved is no longer made by its own key";
  feed(key(SDLK_g, false));
  feed(key(SDLK_h, true));
  frame();
  EXPECT_TRUE(in.getKeyDown("g"));
  EXPECT_TRUE(in.getKey("h")) << "the new key is still itself too";
  feed(key(SDLK_h, false));
  frame();
  EXPECT_FALSE(in.getKey("g"));
  for (const auto& [value, expected] : {std::pair{-32767, 1.0f}, {32767, -1.0f}, {0, 0.0f}}) {
    feed(padAxis(SDL_CONTROLLER_AXIS_LEFTY, Sint16(value)));
    frame();
    EXPECT_NEAR(axis("Walk"), expected, 1e-4f) << value;
  }
  feed(padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true));
  frame();
  EXPECT_EQ(axis("Walk"), 1.0f);
  feed(padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false));
  feed(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000));
  frame();
  EXPECT_EQ(axis("Walk"), 0.0f);
  EXPECT_TRUE(in.getKey("c"));
  // A table without the trigger lets go of the raw key it held.
  dev.setBindings(testBindings(), in);
  frame();
  EXPECT_FALSE(in.getKey("c"));
}

// A capture takes the first press of any device and feeds it to nothing;
// a stick counts once it is well off centre; a finger ends it with nothing.
TEST_F(DeviceInputTest, ACaptureTakesTheNextPressInsteadOfFeedingIt) {
  using Kind = eng::DeviceInput::Captured::Kind;
  struct Case {
    SDL_Event press;
    Kind kind;
    int code, direction;
  };
  const Case cases[] = {
      {key(SDLK_x, true), Kind::Key, SDLK_x, 0},
      {mouseButton(SDL_BUTTON_RIGHT, true), Kind::Mouse, SDL_BUTTON_RIGHT, 0},
      {padButton(SDL_CONTROLLER_BUTTON_A, true), Kind::PadButton, SDL_CONTROLLER_BUTTON_A, 0},
      {padAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000), Kind::PadAxis, SDL_CONTROLLER_AXIS_LEFTX, -1},
      {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Kind::Touch, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    dev.beginCapture();
    feed(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 6000));  // a small nudge is not taken
    eng::DeviceInput::Captured got;
    EXPECT_FALSE(dev.takeCaptured(got));
    feed(c.press);
    frame();
    ASSERT_TRUE(dev.takeCaptured(got));
    EXPECT_FALSE(dev.capturing());
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.direction, c.direction);
    EXPECT_FALSE(held("Shoot")) << "what a capture takes feeds nothing";
    EXPECT_FALSE(dev.takeCaptured(got)) << "taken once";
    feed(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    feed(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
  }
  // Once the capture is over the same key feeds its bindings again.
  feed(key(SDLK_x, false));
  feed(key(SDLK_x, true));
  frame();
  EXPECT_TRUE(held("Shoot"));
}

// The device last used, for the screen's hints: keys and the mouse are one,
// the controller another (once a stick is really moved), touch a third.
TEST_F(DeviceInputTest, TheLastDeviceUsedFollowsThePlayer) {
  auto& in = eng::input();
  EXPECT_EQ(in.lastDevice(), eng::InputSource::Keyboard);
  feed(padButton(SDL_CONTROLLER_BUTTON_A, true));
  EXPECT_EQ(in.lastDevice(), eng::InputSource::Gamepad);
  feed(mouseMotion(3, 0));
  EXPECT_EQ(in.lastDevice(), eng::InputSource::Keyboard);
  feed(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000));  // resting jitter
  EXPECT_EQ(in.lastDevice(), eng::InputSource::Keyboard);
  feed(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000));
  EXPECT_EQ(in.lastDevice(), eng::InputSource::Gamepad);
  feed(finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f));
  EXPECT_EQ(in.lastDevice(), eng::InputSource::Touch);
  feed(key(SDLK_z, true));
  EXPECT_EQ(in.lastDevice(), eng::InputSource::Keyboard);
}

// A controller plugged in while the game runs is opened from SDL's own
// event and one pulled out is closed, letting go of what it held. SDL's
// virtual joystick stands in for the hardware.
TEST(DeviceInputHotPlug, AControllerPluggedInOrOutIsPickedUpOrDropped) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  eng::Engine engine;
  eng::DeviceInput dev;
  eng::InputBindings b;
  b.controllerButtons = {{SDL_CONTROLLER_BUTTON_A, "Shoot"}};
  dev.setBindings(b, engine.input());
  auto pump = [&] {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) dev.handle(e, engine.input(), nullptr, {1280, 720}, {1, 1});
  };
  pump();
  EXPECT_EQ(dev.controllerCount(), 0);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  pump();
  EXPECT_EQ(dev.controllerCount(), 1);
  EXPECT_TRUE(eng::Log::contains("Game controller connected", eng::LogLevel::Info));
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  pump();
  engine.frame(0.016f);
  EXPECT_TRUE(engine.input().getButton("Shoot")) << "the new controller's A reaches its binding";
  SDL_JoystickDetachVirtual(index);
  pump();
  engine.frame(0.016f);
  EXPECT_EQ(dev.controllerCount(), 0);
  EXPECT_FALSE(engine.input().getButton("Shoot")) << "a controller pulled out lets go of what it held";
  dev.closeControllers();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

}  // namespace
