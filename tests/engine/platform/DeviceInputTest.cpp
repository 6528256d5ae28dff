#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/DeviceInput.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace {

SDL_Event key(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  return e;
}

SDL_Event mouseButton(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class DeviceInputTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Canvas::setScreenSize({1280, 720}); }
  void feed(const SDL_Event& e) { dev.handle(e, eng::input(), &ui, {1280, 720}, {1, 1}); }
  eng::Engine engine;
  eng::UiSystem& ui = engine.addSubsystem(std::make_unique<eng::UiSystem>());
  eng::DeviceInput dev;
};

TEST_F(DeviceInputTest, KeysFeedTheVirtualButtonsAndAxes) {
  struct Case {
    SDL_Keycode k;
    const char* button;  // or null for an axis
    const char* axis;
    float value;
  };
  const Case cases[] = {
      {SDLK_SPACE, "Jump", nullptr, 0},         {SDLK_j, "FireBullets", nullptr, 0},
      {SDLK_j, "FireBullets1", nullptr, 0},     {SDLK_k, "FireMissile", nullptr, 0},
      {SDLK_e, "FireMissile1", nullptr, 0},     {SDLK_LCTRL, "FireBullets", nullptr, 0},
      {SDLK_a, nullptr, "Horizontal", -1},      {SDLK_RIGHT, nullptr, "Horizontal", 1},
      {SDLK_w, nullptr, "Vertical", 1},         {SDLK_DOWN, nullptr, "Vertical", -1},
      {SDLK_w, nullptr, "CarThrottle", 1},      {SDLK_LEFT, nullptr, "CarSteer", -1},
      {SDLK_SPACE, nullptr, "CarBrake", 1},     {SDLK_LSHIFT, nullptr, "CarBrake", 1},
  };
  for (const Case& c : cases) {
    feed(key(c.k, true));
    engine.frame(0.016f);
    if (c.button) {
      EXPECT_TRUE(eng::input().getButtonDown(c.button)) << c.button;
    } else {
      EXPECT_EQ(eng::input().getAxis(c.axis), c.value) << c.axis;
    }
    feed(key(c.k, false));
    engine.frame(0.016f);
    if (c.button) EXPECT_FALSE(eng::input().getButton(c.button)) << c.button;
    else EXPECT_EQ(eng::input().getAxis(c.axis), 0.0f) << c.axis;
  }
  // opposite keys cancel; raw keys by name
  feed(key(SDLK_a, true));
  feed(key(SDLK_d, true));
  feed(key(SDLK_ESCAPE, true));
  engine.frame(0.016f);
  EXPECT_EQ(eng::input().getAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(eng::input().getKeyDown("escape"));
  dev.releaseAll(eng::input(), &ui);
  feed(key(SDLK_a, false));  // the keys came up elsewhere
  engine.frame(0.016f);
  EXPECT_EQ(eng::input().getAxis("Horizontal"), 0.0f);
}

TEST_F(DeviceInputTest, MouseFiresOnlyOffTheUiAndMovesMouseX) {
  auto& canvas = eng::ui::canvas("C");
  eng::ui::button(canvas.gameObject(), "Menu", {0, 1}, {0, 0}, {200, 100}, "Menu");  // top-left corner
  feed(mouseButton(SDL_BUTTON_LEFT, true, 50, 50));  // window y is top-down: this is on the button
  engine.frame(0.016f);
  EXPECT_FALSE(eng::input().getButton("FireBullets"));
  feed(mouseButton(SDL_BUTTON_LEFT, false, 50, 50));
  feed(mouseButton(SDL_BUTTON_LEFT, true, 640, 400));
  engine.frame(0.016f);
  EXPECT_TRUE(eng::input().getButton("FireBullets"));
  feed(mouseButton(SDL_BUTTON_LEFT, false, 640, 400));
  SDL_Event mv{};
  mv.type = SDL_MOUSEMOTION;
  mv.motion.xrel = 30;
  mv.motion.x = 670;
  mv.motion.y = 400;
  feed(mv);
  engine.frame(0.016f);
  EXPECT_NEAR(eng::input().getAxis("Mouse X"), 30 * eng::DeviceInput::kMouseAxisPerPixel, 1e-5f);
  EXPECT_FALSE(eng::input().getButton("FireBullets"));
}

TEST_F(DeviceInputTest, FingersAreSeparatePointers) {
  auto& canvas = eng::ui::canvas("C");
  eng::ui::stick(canvas.gameObject(), "Stick", {0, 0}, {40, 40}, 200).deadZone = 0;  // centre 140,140
  eng::ui::holdButton(canvas.gameObject(), "Fire", {1, 0}, {-40, 40}, {120, 120}, "FireBullets");
  // normalised, top-down coordinates
  feed(finger(SDL_FINGERDOWN, 11, 140.0f / 1280, 1.0f - 140.0f / 720));
  feed(finger(SDL_FINGERDOWN, 22, 1180.0f / 1280, 1.0f - 100.0f / 720));
  feed(finger(SDL_FINGERMOTION, 11, (140.0f - 72.0f) / 1280, 1.0f - 140.0f / 720));
  engine.frame(0.016f);
  EXPECT_NEAR(eng::input().getAxis("Horizontal"), -1.0f, 1e-3f);
  EXPECT_TRUE(eng::input().getButton("FireBullets"));
  feed(finger(SDL_FINGERUP, 11, 0, 0));
  engine.frame(0.016f);
  EXPECT_EQ(eng::input().getAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(eng::input().getButton("FireBullets"));
  dev.releaseAll(eng::input(), &ui);  // focus lost
  engine.frame(0.016f);
  EXPECT_FALSE(eng::input().getButton("FireBullets"));
}

}  // namespace
