#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/DeviceInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/SceneNames.h"
#include "game/player/PlayerBindings.h"
#include "game/ui/ConfirmHint.h"
#include "game/ui/ControlsPanel.h"
#include "tests/engine/platform/SdlEvents.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using testing::GamePlayHarness;
using namespace eng::testing;

// The main menu with its controls screen, the keyboard and a controller
// reaching it through a device input as in a window.
class ControlsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p.load({});  // in memory: no file
    p.useDevices(&dev);
    h.engine().loadScene(scenes::kMainMenu);
    h.engine().flushSceneLoad();
    h.engine().frame(0.0f);
    h.obj("ControlsButton")->getComponent<eng::Button>()->press();
    frame();
    panel = h.obj("ControlsScreen")->getComponent<ControlsPanel>();
  }
  void TearDown() override {
    p.useDevices(nullptr);
    p.load({});
  }
  void frame() { h.engine().frame(1.0f / 60.0f); }
  void tap(const SDL_Event& down, const SDL_Event& up) {
    dev.handle(down, h.engine().input(), nullptr, {1280, 720}, {1, 1});
    frame();
    dev.handle(up, h.engine().input(), nullptr, {1280, 720}, {1, 1});
    frame();
  }
  void press(SDL_Keycode k) { tap(key(k, true), key(k, false)); }
  void pad(SDL_GameControllerButton b) { tap(padButton(b, true), padButton(b, false)); }
  std::string cellText(const std::string& name) const {
    for (const eng::Transform* c : h.obj(name)->transform().children())
      if (const eng::Text* t = c->gameObject().getComponent<eng::Text>()) return t->text;
    return "?";
  }
  std::string text(const std::string& name) const { return h.obj(name)->getComponent<eng::Text>()->text; }

  GamePlayHarness h;
  eng::DeviceInput dev;
  PlayerBindings& p = PlayerBindings::get();
  ControlsPanel* panel = nullptr;
};

// Down to the jump's row with the arrows, Return, the new key: the row
// shows it, the old key no longer jumps and the new one does; the row whose
// key it took reads unbound and says so.
TEST_F(ControlsPanelTest, TheKeyboardRebindsAnActionAndTheRowsShowIt) {
  ASSERT_TRUE(panel->isOpen());
  EXPECT_EQ(cellText("Bind_Jump_keys"), "Space");
  EXPECT_EQ(cellText("Bind_Jump_pad"), "A");
  for (int i = 0; i < actionIndex(kActionJump); ++i) press(SDLK_DOWN);
  press(SDLK_RETURN);
  EXPECT_TRUE(panel->waiting());
  EXPECT_EQ(cellText("Bind_Jump_keys"), "Press a key or mouse button...");
  press(SDLK_g);  // the stomp's key
  EXPECT_FALSE(panel->waiting());
  EXPECT_EQ(cellText("Bind_Jump_keys"), "G");
  EXPECT_EQ(cellText("Bind_Stomp_keys"), "unbound");
  EXPECT_NE(text("ControlsStatus").find("taken from Stomp, now unbound"), std::string::npos) << text("ControlsStatus");
  dev.handle(key(SDLK_g, true), h.engine().input(), nullptr, {1280, 720}, {1, 1});
  frame();
  EXPECT_TRUE(h.engine().input().getButton(inputs::kJump));
  dev.handle(key(SDLK_g, false), h.engine().input(), nullptr, {1280, 720}, {1, 1});
  dev.handle(key(SDLK_SPACE, true), h.engine().input(), nullptr, {1280, 720}, {1, 1});
  frame();
  EXPECT_FALSE(h.engine().input().getButton(inputs::kJump));
  dev.handle(key(SDLK_SPACE, false), h.engine().input(), nullptr, {1280, 720}, {1, 1});
  // Escape while waiting changes nothing and leaves the panel open.
  press(SDLK_RETURN);
  press(SDLK_ESCAPE);
  EXPECT_FALSE(panel->waiting());
  EXPECT_TRUE(panel->isOpen());
  EXPECT_EQ(cellText("Bind_Jump_keys"), "G");
  // Reset to defaults from its button, then Escape closes the screen
  // without the menu behind it taking the key.
  h.obj("ControlsReset")->getComponent<eng::Button>()->press();
  EXPECT_EQ(cellText("Bind_Jump_keys"), "Space");
  EXPECT_EQ(cellText("Bind_Stomp_keys"), "G");
  press(SDLK_RETURN);  // on the jump's row still: waits again
  press(SDLK_ESCAPE);
  press(SDLK_ESCAPE);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_EQ(GamePlayHarness::count("ClickPlayButton"), 0);
}

// The controller alone: the d-pad, A on the controller column, a stick
// move binds, B gives up waiting and B closes the screen.
TEST_F(ControlsPanelTest, AControllerRebindsWithTheDpadAndAAndBBacksOut) {
  for (int i = 0; i < actionIndex(kActionFireGuns); ++i) pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pad(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(panel->waiting());
  EXPECT_EQ(cellText("Bind_FireGuns_pad"), "Press a button or move a stick...");
  pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(panel->waiting());
  EXPECT_EQ(cellText("Bind_FireGuns_pad"), "X, RT");
  pad(SDL_CONTROLLER_BUTTON_A);
  tap(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32000), padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0));
  EXPECT_EQ(cellText("Bind_FireGuns_pad"), "LT");
  EXPECT_EQ(cellText("Bind_FireGuns_keys"), "J, Left Ctrl, Left mouse") << "the keyboard's column is left alone";
  dev.handle(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32000), h.engine().input(), nullptr, {1280, 720}, {1, 1});
  frame();
  EXPECT_TRUE(h.engine().input().getButton(inputs::kFireBullets));
  dev.handle(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0), h.engine().input(), nullptr, {1280, 720}, {1, 1});
  pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(panel->isOpen());
}

// The hints follow the device last used: key names, controller buttons,
// nothing for touch; the menu's confirm hint under Play too.
TEST_F(ControlsPanelTest, HintsFollowTheDeviceLastUsed) {
  const std::string hint = "MainMenuCanvasConfirmHint";
  struct Case {
    SDL_Event down, up;
    const char* panelHint;  // a piece of it; "" for none at all
    const char* back;
    const char* confirm;
  };
  const Case cases[] = {
      {padButton(SDL_CONTROLLER_BUTTON_X, true), padButton(SDL_CONTROLLER_BUTTON_X, false), "A: change", "Back  (B)", "A"},
      {finger(SDL_FINGERDOWN, 1, 0.01f, 0.01f), finger(SDL_FINGERUP, 1, 0.01f, 0.01f), "", "Back", ""},
      {key(SDLK_x, true), key(SDLK_x, false), "Enter: change", "Back  [Esc]", "Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.back);
    tap(c.down, c.up);
    const std::string got = text("ControlsHint");
    if (*c.panelHint == 0) EXPECT_EQ(got, "");
    else EXPECT_NE(got.find(c.panelHint), std::string::npos) << got;
    EXPECT_EQ(cellText("ControlsBack"), c.back);
  }
  panel->Close();
  for (const Case& c : cases) {
    tap(c.down, c.up);
    EXPECT_EQ(h.obj(hint)->getComponent<ConfirmHint>()->word(), c.confirm);
  }
}

}  // namespace
}  // namespace game
