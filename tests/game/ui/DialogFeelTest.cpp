/*
 * Plays missions through the harness and checks how an open dialog shares the mouse pointer and
 * the keys with the game beneath it. The tests open a dialog through the HUD or with a key, feed
 * one press or click to the engine's input, run a frame or more, and then read back dialog
 * visibility, focus, pause state or recorded events. Steps therefore have an order: input is set
 * first and has its effect in the frame that follows. The table-driven tests build a fresh scene
 * for each row, so a finished or restarted mission cannot leak into the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/platform/DeviceInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/gameplay/InputNames.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/player/DesktopBindings.h"
#include "game/player/PlayerController.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using eng::Vec2;
using testing::GamePlayHarness;

// A mission under way with the robot in shooting mode, the pointer held for
// mouse look.
struct Shooting {
  // The saved story flag makes the scene begin at the help dialog instead of the story, and HelpOK
  // then starts the mission. Shooting mode is entered by a direct call once the mission has run
  // briefly, and the second run gives the pointer lock time to take effect before a test looks at
  // it.
  Shooting() : h({{"storyBox", 1}}) {
    h.load();
    h.hud().HelpOK();
    h.run(0.1);
    h.obj("RobotBody")->getComponent<PlayerController>()->GroundShootingMode();
    h.run(0.1);
  }
  // A screen point on the look panel that no dialog covers, if there is one.
  bool panelPointOffDialogs(Vec2& out) const {
    // Works on rectangles alone, so the dialogs can be tested while they are still hidden. That
    // lets a caller choose the point before it opens one.
    const eng::RectTransform* panel = h.obj("touchPannal")->getComponent<eng::RectTransform>();
    const Vec2 c = panel->screenPosition();
    // Tries a grid in steps of 10 around the panel's screen position, from 600 left to 600 right
    // and 400 below to 400 above: 121 by 81 points at most. The first one inside the panel and
    // outside the three dialogs wins.
    for (float dx = -600; dx <= 600; dx += 10)
      for (float dy = -400; dy <= 400; dy += 10) {
        const Vec2 p = c + Vec2{dx, dy};
        if (!panel->containsScreenPoint(p)) continue;
        bool covered = false;
        for (const char* d : {"gameWinDailog", "gameLoseDailog", "pauseDailog"})
          covered = covered || h.obj(d)->getComponent<eng::RectTransform>()->containsScreenPoint(p);
        if (!covered) {
          out = p;
          return true;
        }
      }
    // On failure the output is left untouched, so callers must check the result before using the
    // point.
    return false;
  }
  GamePlayHarness h;
};

// One point is probed twice, before and after the dialog opens. Because it lies outside the dialog
// rectangles, a change in what it hits comes from the panel being switched off and not from a
// dialog covering it.
TEST(PointerUnderDialogs, EveryDialogFreesThePointerAndSwitchesOffTheLookPanel) {
  struct Case {
    const char* name;
    void (*open)(GamePlayHarness&);
  };
  // The openers are plain function pointers, so these lambdas cannot capture; what they need comes
  // in through the harness argument.
  const Case cases[] = {
      {"win", [](GamePlayHarness& h) { h.hud().GameOverUI(true); }},
      {"lose", [](GamePlayHarness& h) { h.hud().GameOverUI(false); }},
      {"pause", [](GamePlayHarness& h) { h.hud().PauseGame(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shooting s;
    eng::Engine& e = s.h.engine();
    ASSERT_TRUE(s.h.active("touchPannal"));
    ASSERT_TRUE(e.app.cursorLocked);
    Vec2 p;
    ASSERT_TRUE(s.panelPointOffDialogs(p));
    const eng::Image* panelImage = s.h.obj("touchPannal")->getComponent<eng::Image>();
    // Proves that the point really reaches the panel in play. Without this the later inequality
    // would also hold for a point that never hit it.
    EXPECT_EQ(eng::UiSystem::raycast(p), panelImage);
    c.open(s.h);
    s.h.run(0.05);
    EXPECT_FALSE(e.app.cursorLocked);
    EXPECT_TRUE(e.app.cursorVisible);
    EXPECT_NE(eng::UiSystem::raycast(p), panelImage);  // the panel takes no drags under a dialog
  }
}

TEST(PointerUnderDialogs, ResumingGivesMouseLookBack) {
  Shooting s;
  // The pause must last some frames so that the lock is let go first; that release is checked by
  // the test above, and this one checks the way back.
  s.h.hud().PauseGame();
  s.h.run(0.05);
  s.h.hud().ResumeGame();
  s.h.run(0.05);
  EXPECT_TRUE(s.h.engine().app.cursorLocked);
  EXPECT_TRUE(s.h.obj("touchPannal")->getComponent<eng::Image>()->enabled());
}

// The mission's instructions are still being typed when the player acts.
TEST(TypedInstructions, AClickEnterOrConfirmFinishesTheTextAndShowsOk) {
  struct Case {
    const char* name;
    void (*act)(GamePlayHarness&);
  };
  const Case cases[] = {
      {"click", [](GamePlayHarness& h) {
         // The click needs a UI system to deliver it, so one is added if the scene runs without.
         // Pressing and releasing at the same point makes it a click on the text itself, not on
         // the OK button.
         auto* ui = h.engine().subsystem<eng::UiSystem>();
         if (!ui) ui = &h.engine().addSubsystem(std::make_unique<eng::UiSystem>());
         const Vec2 p = h.obj("instructionBox")->getComponent<eng::RectTransform>()->screenPosition();
         ui->pointerDown(eng::UiSystem::kMousePointer, p);
         ui->pointerUp(eng::UiSystem::kMousePointer, p);
       }},
      {"enter", [](GamePlayHarness& h) { h.engine().input().pressKey(inputs::kKeyConfirm); }},
      {"space", [](GamePlayHarness& h) { h.engine().input().pressKey(inputs::kKeyConfirmAlt); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GamePlayHarness h({{"storyBox", 1}});
    h.load();
    h.run(0.3);
    // The whole text comes from the level's data, since the label holds just the part typed so
    // far.
    const std::string full = eng::engine().findObjectOfType<LevelStats>()->levelInstructions;
    // A very short text could be complete after 0.3 seconds, leaving nothing for the click or key
    // to finish.
    ASSERT_GT(full.size(), 20u);
    ASSERT_TRUE(h.hud().typing());
    ASSERT_FALSE(h.active("okBtn"));
    // Compared again after the act: finishing the text must record no event of its own, so one
    // input cannot both complete the text and count as a press of OK.
    const std::vector<std::string> eventsBefore = GamePlayHarness::events();
    c.act(h);
    h.run(0.02);
    EXPECT_FALSE(h.hud().typing());
    EXPECT_EQ(h.label("instructionBox").text, full);
    EXPECT_TRUE(h.active("okBtn"));
    EXPECT_TRUE(h.active("helpDailog")) << "finishing the text is not the OK";
    EXPECT_EQ(GamePlayHarness::events(), eventsBefore);
    h.run(3.0);
    EXPECT_EQ(h.label("instructionBox").text, full) << "the typing does not go on";
  }
}

// Return, Space (and the controller's A, which is Return) press the open
// dialog's default button, as a click on it would.
TEST(DialogKeys, ConfirmPressesTheOpenDialogsDefaultButton) {
  struct Case {
    const char* name;
    // The saved values decide which dialog the scene begins with: an empty map brings the story, a
    // story flag of 1 goes straight to the help dialog.
    std::map<std::string, int> prefs;
    void (*open)(GamePlayHarness&);
    const char* key;
    // Tells by its visible result whether the default button was pressed. It is asked before the
    // key, when it must be false, and again after it.
    bool (*pressed)(GamePlayHarness&);
  };
  // The help row finishes the instructions before the key is sent, because a confirm during typing
  // completes the text and leaves the dialog open. Win and lose are recognised by their recorded
  // event, counted as exactly one so that a double press fails too.
  const Case cases[] = {
      {"story", {}, [](GamePlayHarness& h) { h.run(1.6); }, inputs::kKeyConfirm,
       [](GamePlayHarness& h) { return !h.active("storyDailog") && h.active("helpDailog") && GamePlayHarness::count("ClickStoryOK") == 1; }},
      {"help", {{"storyBox", 1}}, [](GamePlayHarness& h) { h.hud().FinishInstruction(); }, inputs::kKeyConfirmAlt,
       [](GamePlayHarness& h) { return !h.active("helpDailog") && h.active("RobotBody"); }},
      {"pause", {{"storyBox", 1}}, [](GamePlayHarness& h) { h.hud().HelpOK(); h.run(0.1); h.hud().PauseGame(); },
       inputs::kKeyConfirm, [](GamePlayHarness& h) { return !h.hud().paused() && !h.active("pauseDailog"); }},
      {"win", {{"storyBox", 1}}, [](GamePlayHarness& h) { h.hud().HelpOK(); h.run(0.1); h.hud().GameOverUI(true); },
       inputs::kKeyConfirm, [](GamePlayHarness&) { return GamePlayHarness::count("ClickNextLevel") == 1; }},
      {"lose", {{"storyBox", 1}}, [](GamePlayHarness& h) { h.hud().HelpOK(); h.run(0.1); h.hud().GameOverUI(false); },
       inputs::kKeyConfirmAlt, [](GamePlayHarness&) { return GamePlayHarness::count("RestartGame") == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GamePlayHarness h(c.prefs);
    h.load();
    c.open(h);
    h.run(0.05);
    ASSERT_FALSE(c.pressed(h));
    h.engine().input().pressKey(c.key);
    h.run(0.05);
    EXPECT_TRUE(c.pressed(h));
  }
}

// The same key means two things in turn: the first press completes the text and reveals OK, the
// second presses OK and closes the dialog.
TEST(DialogKeys, ConfirmWhileTheInstructionsTypeOnlyFinishesThem) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  h.run(0.3);
  h.engine().input().pressKey(inputs::kKeyConfirm);
  h.run(0.05);
  EXPECT_TRUE(h.active("okBtn"));
  EXPECT_TRUE(h.active("helpDailog"));
  h.engine().input().pressKey(inputs::kKeyConfirm);
  h.run(0.05);
  EXPECT_FALSE(h.active("helpDailog"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Under the pause dialog the keys are the dialog's: Tab and the arrows move
// its focus, Space presses the focused button; none of them reaches the robot.
TEST(DialogKeys, UnderPauseTabArrowsAndSpaceWorkTheDialogNotTheRobot) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  h.hud().HelpOK();
  h.run(0.1);
  const PlayerController* robot = h.obj("RobotBody")->getComponent<PlayerController>();
  eng::Input& in = h.engine().input();
  // Sends one key press and runs the single frame that handles it, so the checks after each tap
  // see that key's effect alone.
  auto tap = [&](const char* key) {
    in.pressKey(key);
    h.engine().frame(0.02f);
  };
  tap(inputs::kKeyEscape);
  ASSERT_TRUE(h.hud().paused());
  auto* ui = eng::UiSystem::current();
  ASSERT_NE(ui, nullptr);
  // Gives an empty name when nothing has the focus, so a lost focus shows as a failed comparison
  // instead of a null dereference.
  auto focused = [&] { return ui->focused() ? ui->focused()->gameObject().name() : std::string(); };
  EXPECT_EQ(focused(), "ResumeGame");
  tap(inputs::kKeyNextControl);  // the Tab key, which in play also makes the shooting-mode key
  EXPECT_EQ(focused(), "RestartGame");
  EXPECT_FALSE(robot->inShootingMode()) << "Tab under the pause dialog is not the shooting-mode key";
  // Tab was sent above as the next-control key; this sends the shooting-mode key under its own
  // name, which the dialog must hold back as well.
  tap(inputs::kKeyShootingMode);
  EXPECT_FALSE(robot->inShootingMode());
  // Moves the focus from Restart back to Resume. The Space further down depends on this, as it
  // would otherwise restart the mission.
  tap(inputs::kKeyUp);
  EXPECT_EQ(focused(), "ResumeGame");
  // Space held on the keyboard would jump: under the dialog it feeds no Jump.
  in.setButton(inputs::kJump, eng::InputSource::Keyboard, true);
  // The forward axis is held along with the jump, so both a button and an axis are shown to be
  // withheld. They are read after the frame in which Space closes the dialog, so the press that
  // resumes must not make the robot jump.
  in.setAxis(inputs::kVertical, eng::InputSource::Keyboard, 1.0f);
  tap(inputs::kKeyConfirmAlt);
  EXPECT_FALSE(in.getButton(inputs::kJump));
  EXPECT_EQ(in.getAxis(inputs::kVertical), 0.0f);
  EXPECT_FALSE(h.hud().paused()) << "Space pressed the focused Resume";
  // Both are let go before play goes on, or the held values would reach the robot and disturb the
  // shooting-mode check.
  in.setButton(inputs::kJump, eng::InputSource::Keyboard, false);
  in.setAxis(inputs::kVertical, eng::InputSource::Keyboard, 0.0f);
  h.engine().frame(0.02f);
  // Back in the mission, the shooting-mode key works again.
  tap(inputs::kKeyShootingMode);
  h.engine().frame(0.02f);
  EXPECT_TRUE(robot->inShootingMode());
}

// Escape and the controller's B back out of the dialogs where that is safe,
// and never open the pause dialog with the same key.
TEST(DialogKeys, BackingOutClosesTheTopDialogOnly) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  h.hud().HelpOK();
  h.run(0.1);
  eng::Input& in = h.engine().input();
  // Both keys are tried in the same mission, so the second round also relies on the first having
  // resumed it properly.
  for (const char* key : {inputs::kKeyEscape, inputs::kPadCancel}) {
    SCOPED_TRACE(key);
    h.hud().PauseGame();
    h.engine().frame(0.02f);
    in.pressKey(key);
    h.engine().frame(0.02f);
    // The second frame would show a pause dialog reopened by the key that had just closed it.
    h.engine().frame(0.02f);
    EXPECT_FALSE(h.hud().paused());
    EXPECT_FALSE(h.active("pauseDailog"));
  }
  // The lose dialog has no safe way back: Escape leaves it up.
  h.hud().GameOverUI(false);
  h.engine().frame(0.02f);
  in.pressKey(inputs::kKeyEscape);
  h.engine().frame(0.02f);
  EXPECT_TRUE(h.active("gameLoseDailog"));
  EXPECT_FALSE(h.active("pauseDailog"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Sends a one-time key press, which needs no release, and runs one frame to handle it.
void pressRaw(GamePlayHarness& h, const char* key) {
  h.engine().input().pressKey(key);
  h.engine().frame(0.02f);
}
// A button is a held state, unlike a key press, so it is released again here. The frame in between
// lets the game see it down; setting and clearing it at once would go unnoticed.
void pressButton(GamePlayHarness& h, const char* button) {
  eng::Input& in = h.engine().input();
  in.setButton(button, eng::InputSource::Mouse, true);
  h.engine().frame(0.02f);
  in.setButton(button, eng::InputSource::Mouse, false);
  h.engine().frame(0.02f);
}

// Whatever the player is doing in a running mission, Escape, the phone's back
// key and the controller's Start (through the player's bindings) open the
// pause dialog, and it stays open; the next Escape resumes.
TEST(DialogKeys, EscapeBackAndStartPauseInEveryStateOfPlay) {
  struct State {
    const char* name;
    void (*enter)(GamePlayHarness&);
    // Null for states that fire nothing, which skips the missile check.
    const char* shot = nullptr;  // the missile that must be in flight
  };
  // Walking and firing leave their input held when the pause key arrives. The missile states put
  // the pause within a frame or so of the shot, while the missile is still in the scene.
  const State states[] = {
      {"walking", [](GamePlayHarness& h) { h.engine().input().setAxis(inputs::kVertical, eng::InputSource::Keyboard, 1); }},
      {"firing in shooting mode",
       [](GamePlayHarness& h) {
         pressRaw(h, inputs::kKeyShootingMode);
         h.engine().input().setButton(inputs::kFireBullets, eng::InputSource::Mouse, true);
       }},
      {"just after the bazooka",
       [](GamePlayHarness& h) {
         pressRaw(h, inputs::kKeyShootingMode);
         pressButton(h, inputs::kFireMissile);
       },
       "RobotMissile(Clone)"},
      {"changing into the car", [](GamePlayHarness& h) { pressRaw(h, inputs::kKeyChangeCar); }},
      {"just after the car's missile",
       [](GamePlayHarness& h) {
         // The wait lets the change into the car finish before firing. The state above leaves it
         // out on purpose, to pause in the middle of the change.
         pressRaw(h, inputs::kKeyChangeCar);
         h.run(3.0, 0.02f);
         pressButton(h, inputs::kFireMissile1);
       },
       "CarMissile(Clone)"},
      {"just after the plane's missile",
       [](GamePlayHarness& h) {
         pressRaw(h, inputs::kKeyPlaneForm);
         h.run(3.0, 0.02f);
         pressButton(h, inputs::kFireMissile);
       },
       "PlaneMissile(Clone)"},
      {"the last target down, the win dialog still to come",
       [](GamePlayHarness& h) {
         // Targets that are missing or carry no gun are passed over, and the damage is far beyond
         // any health a target would have, so one call each is enough.
         for (int k = 1; k <= 5; ++k)
           if (eng::GameObject* t = h.obj("Mission8Target" + std::to_string(k)))
             if (auto* gun = t->getComponentInChildren<EnemyFireGrounded>()) gun->ReduceEnemyHealth(1.0e6f);
         h.run(2.5, 0.02f);  // the group is found empty, the countdown stops
         // These two checks pin the state to the short gap in which the countdown has stopped and
         // the win dialog is not yet up.
         ASSERT_TRUE(h.timer().stop);
         ASSERT_FALSE(h.active("gameWinDailog"));
       }},
  };
  struct Way {
    const char* name;
    // Takes the device input as well because Start arrives as a controller event and is translated
    // by the bindings, while the other two go straight in as key presses.
    void (*press)(GamePlayHarness&, eng::DeviceInput&);
  };
  const Way ways[] = {
      {"Escape", [](GamePlayHarness& h, eng::DeviceInput&) { h.engine().input().pressKey(inputs::kKeyEscape); }},
      {"back", [](GamePlayHarness& h, eng::DeviceInput&) { h.engine().input().pressKey(inputs::kKeyBack); }},
      {"Start",
       [](GamePlayHarness& h, eng::DeviceInput& pad) {
         SDL_Event e{};
         e.type = SDL_CONTROLLERBUTTONDOWN;
         e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
         pad.handle(e, h.engine().input(), nullptr, {1280, 720}, {1, 1});
         // Down and up both arrive before the next frame, so the pause must come from the press
         // itself and not from the button still being held.
         e.type = SDL_CONTROLLERBUTTONUP;
         pad.handle(e, h.engine().input(), nullptr, {1280, 720}, {1, 1});
       }},
  };
  // Seven states by three ways give 21 missions, each built anew; the trace names the pair that
  // failed.
  for (const State& s : states)
    for (const Way& w : ways) {
      SCOPED_TRACE(std::string(s.name) + ", " + w.name);
      // The saved level counts from zero, so 7 is the eighth mission, whose targets the last state
      // looks up by name.
      GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kActiveLevel, 7}, {keys::kBazokaActivated, 1}, {keys::kBazoka, 1}});
      eng::DeviceInput pad;
      // Without the player's bindings the Start event would have no pause key to turn into.
      pad.setBindings(desktopBindings(), h.engine().input());
      h.load();
      h.hud().HelpOK();
      h.run(2.5, 0.02f);  // the launchers' first reload
      s.enter(h);
      h.engine().frame(0.02f);
      // If the shot had failed, the row would pass as a plain pause and prove nothing about a
      // missile in flight.
      if (s.shot) {
        ASSERT_NE(h.obj(s.shot), nullptr) << "no missile was fired";
      }
      w.press(h, pad);
      h.engine().frame(0.02f);
      EXPECT_TRUE(h.hud().paused());
      // Runs on past the opening frame to catch a dialog that closes itself again, for instance by
      // the same press being handled twice.
      h.run(0.2, 0.02f);
      EXPECT_TRUE(h.active("pauseDailog")) << "the pause dialog stays up";
      // Escape resumes here whichever way the dialog was opened, Start and the back key included.
      pressRaw(h, inputs::kKeyEscape);
      h.engine().frame(0.02f);
      EXPECT_FALSE(h.hud().paused());
    }
}

}  // namespace
}  // namespace game
