#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/DeviceInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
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

// The main menu's settings with their controls screen, the keyboard and a
// controller reaching it through a device input as in a window.
class ControlsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p.load({});  // in memory: no file
    p.useDevices(&dev);
    h.engine().loadScene(scenes::kMainMenu);
    h.engine().flushSceneLoad();
    h.engine().frame(0.0f);
    openControls(h);
    panel = h.obj("ControlsScreen")->getComponent<ControlsPanel>();
  }
  void TearDown() override {
    p.useDevices(nullptr);
    p.load({});
  }
  void frame() { h.engine().frame(1.0f / 60.0f); }
  // Settings, their Controls tab, its button: the way a player goes.
  static void openControls(GamePlayHarness& h) {
    for (const char* name : {"SettingsButton", "settingsTab4", "settingsOpenControls"}) {
      eng::GameObject* g = h.obj(name);
      ASSERT_NE(g, nullptr) << name;
      ASSERT_TRUE(g->activeInHierarchy()) << name;
      g->getComponent<eng::Button>()->press();
      h.engine().frame(1.0f / 60.0f);
    }
  }
  static std::string focused() {
    eng::UiSystem* ui = eng::UiSystem::current();
    eng::Component* c = ui ? ui->focused() : nullptr;
    return c ? c->gameObject().name() : "";
  }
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
  bool keyFeeds(SDL_Keycode k, const std::string& button) const {
    for (const auto& b : dev.bindings().keys)
      if (b.key == k && b.button == button) return true;
    return false;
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
  EXPECT_FALSE(h.active("settingsPanel")) << "the settings are hidden under it";
  EXPECT_EQ(eng::UiSystem::current()->activeGroup()->gameObject().name(), "ControlsScreen");
  EXPECT_EQ(focused(), "Bind_MoveForward_keys");
  EXPECT_EQ(cellText("Bind_Jump_keys"), "Space");
  EXPECT_EQ(cellText("Bind_Jump_pad"), "A");
  for (int i = 0; i < actionIndex(kActionJump); ++i) press(SDLK_DOWN);
  EXPECT_EQ(focused(), "Bind_Jump_keys") << "the arrows move the one focus frame";
  press(SDLK_RETURN);
  EXPECT_TRUE(panel->waiting());
  EXPECT_EQ(cellText("Bind_Jump_keys"), "Press a key or mouse button...");
  press(SDLK_g);  // the stomp's key
  EXPECT_FALSE(panel->waiting());
  EXPECT_EQ(cellText("Bind_Jump_keys"), "G");
  EXPECT_EQ(focused(), "Bind_Jump_keys");
  EXPECT_EQ(cellText("Bind_Stomp_keys"), "unbound");
  EXPECT_NE(text("ControlsStatus").find("taken from Stomp, now unbound"), std::string::npos) << text("ControlsStatus");
  // In the table the device input reads (the menus hold the keys from
  // the game's buttons; the mission's test presses them).
  EXPECT_TRUE(keyFeeds(SDLK_g, inputs::kJump));
  EXPECT_FALSE(keyFeeds(SDLK_SPACE, inputs::kJump));
  // Escape while waiting changes nothing and leaves the panel open.
  press(SDLK_RETURN);
  press(SDLK_ESCAPE);
  EXPECT_FALSE(panel->waiting());
  EXPECT_TRUE(panel->isOpen());
  EXPECT_EQ(cellText("Bind_Jump_keys"), "G");
  // The key a waiting cell takes neither moves the focus nor presses
  // anything: Down becomes the jump's key and the focus stays.
  press(SDLK_RETURN);
  press(SDLK_DOWN);
  EXPECT_FALSE(panel->waiting());
  EXPECT_EQ(cellText("Bind_Jump_keys"), "Down");
  EXPECT_EQ(focused(), "Bind_Jump_keys");
  // Reset to defaults from its button, then Escape closes the screen
  // without the menu behind it taking the key.
  h.obj("ControlsReset")->getComponent<eng::Button>()->press();
  EXPECT_EQ(cellText("Bind_Jump_keys"), "Space");
  EXPECT_EQ(cellText("Bind_Stomp_keys"), "G");
  press(SDLK_RETURN);  // on the jump's row still: waits again
  press(SDLK_ESCAPE);
  press(SDLK_ESCAPE);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_TRUE(h.active("settingsPanel")) << "Back goes back to the settings";
  EXPECT_EQ(focused(), "settingsOpenControls");
  press(SDLK_ESCAPE);
  EXPECT_FALSE(h.active("settingsPanel"));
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
  bool triggerFires = false;
  for (const auto& b : dev.bindings().controllerAxisButtons)
    triggerFires = triggerFires || (b.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT && b.button == inputs::kFireBullets);
  EXPECT_TRUE(triggerFires);
  pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_TRUE(h.active("settingsPanel"));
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
  h.obj("settingsClose")->getComponent<eng::Button>()->press();
  for (const Case& c : cases) {
    tap(c.down, c.up);
    EXPECT_EQ(h.obj(hint)->getComponent<ConfirmHint>()->word(), c.confirm);
  }
}

// In a mission: pause, the gear, the Controls page; the keys work the
// controls screen alone (the pause dialog and the settings under it take
// none), and each Escape backs out one screen.
TEST(ControlsPanelInMission, ItStandsOverThePauseDialogAndBacksOutOneScreenAtATime) {
  PlayerBindings& p = PlayerBindings::get();
  eng::DeviceInput dev;
  p.load({});
  {
    GamePlayHarness h({{"storyBox", 1}});
    p.useDevices(&dev);
    h.load();
    h.hud().HelpOK();
    h.run(0.1);
    auto press = [&](SDL_Keycode k) {
      dev.handle(key(k, true), h.engine().input(), nullptr, {1280, 720}, {1, 1});
      h.engine().frame(0.02f);
      dev.handle(key(k, false), h.engine().input(), nullptr, {1280, 720}, {1, 1});
      h.engine().frame(0.02f);
    };
    press(SDLK_ESCAPE);
    ASSERT_TRUE(h.hud().paused());
    eng::UiSystem::current()->setFocus(h.obj("SettingsButton")->getComponent<eng::Button>());
    press(SDLK_RETURN);
    ASSERT_TRUE(h.active("settingsPanel"));
    eng::UiSystem::current()->setFocus(h.obj("settingsTab4")->getComponent<eng::Button>());
    press(SDLK_RETURN);
    ASSERT_TRUE(h.active("settingsPage_Controls"));
    eng::UiSystem::current()->setFocus(h.obj("settingsOpenControls")->getComponent<eng::Button>());
    press(SDLK_RETURN);
    ControlsPanel* panel = h.obj("ControlsScreen")->getComponent<ControlsPanel>();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_FALSE(h.active("settingsPanel"));
    for (int i = 0; i < actionIndex(kActionJump); ++i) press(SDLK_DOWN);
    press(SDLK_RETURN);
    ASSERT_TRUE(panel->waiting());
    press(SDLK_h);
    EXPECT_EQ(p.current()[size_t(actionIndex(kActionJump))].front().label(), "H");
    EXPECT_FALSE(h.engine().input().getButton(inputs::kJump)) << "the captured key reached the game";
    EXPECT_TRUE(h.hud().paused());
    press(SDLK_ESCAPE);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_TRUE(h.active("settingsPanel"));
    EXPECT_TRUE(h.hud().paused());
    press(SDLK_ESCAPE);
    EXPECT_FALSE(h.active("settingsPanel"));
    EXPECT_TRUE(h.hud().paused());
    press(SDLK_ESCAPE);
    EXPECT_FALSE(h.hud().paused());
    // Back in play, H jumps and Space no longer does.
    auto jumps = [&](SDL_Keycode k) {
      dev.handle(key(k, true), h.engine().input(), nullptr, {1280, 720}, {1, 1});
      h.engine().frame(0.02f);
      const bool jumped = h.engine().input().getButton(inputs::kJump);
      dev.handle(key(k, false), h.engine().input(), nullptr, {1280, 720}, {1, 1});
      h.engine().frame(0.02f);
      return jumped;
    };
    EXPECT_TRUE(jumps(SDLK_h));
    EXPECT_FALSE(jumps(SDLK_SPACE));
    p.useDevices(nullptr);
  }
  p.load({});
}

}  // namespace
}  // namespace game
