/*
 * Moves the UI focus through a dialog built afresh for each test and checks which control holds it
 * and what that control reports. Moves and submits go in through UiSystem; results are read back
 * as the focused control's name, button states and a shared click log. Where a dialog opens or
 * closes, a frame is run before the focus is checked. The last test turns to the input system and
 * checks which sources an open dialog holds back.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace {

using eng::FocusMove;

// Logs the argument of each call in order, so the log shows which control acted. Registering Hit
// is what lets handlers refer to it by name.
struct Clicks : eng::Script<Clicks> {
  std::vector<std::string> log;
  void Hit(std::string_view who) { log.emplace_back(who); }
  static void registerMethods(eng::MethodsOf<Clicks>& m) { m.add("Hit", &Clicks::Hit); }
};

// A dialog of a column of three buttons with a slider below, and a row of
// two buttons under it; a hidden fourth button.
struct Dialog {
  Dialog() {
    eng::Canvas::setScreenSize({1280, 720});
    auto& canvas = eng::ui::canvas("C");
    clicks = &canvas.gameObject().addComponent<Clicks>();
    auto& panel = eng::ui::element(canvas.gameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, {600, 600});
    dialog = &panel.gameObject();
    group = &dialog->addComponent<eng::FocusGroup>();
    for (const char* n : {"A", "B", "C"}) {
      // Positions are offsets from the panel's centre with y upwards, so A at 200 is the top
      // button and Down heads for smaller y.
      const float y = n[0] == 'A' ? 200.0f : n[0] == 'B' ? 120.0f : 40.0f;
      button(n, {0, y});
    }
    // At y -20 it lies between C at 40 and the slider at -60, so Down from C would land here if
    // inactive controls counted.
    button("Hidden", {0, -20}).gameObject().setActive(false);
    slider = &eng::ui::slider(*dialog, "S", {0.5f, 0.5f}, {0, -60}, {300, 30}, eng::Vec4{1});
    slider->interactable = true;
    // The argument is left empty, and the log receives the slider's value as text, such as "0.45".
    slider->onValueChanged = {eng::Ref<eng::Component>(clicks), "Hit", {}};
    button("Left", {-100, -160});
    button("Right", {100, -160});
  }
  eng::Button& button(const char* name, eng::Vec2 pos) {
    eng::Button& b = eng::ui::button(*dialog, name, {0.5f, 0.5f}, pos, {180, 50}, name);
    b.addHandler(*clicks, "Hit", name);
    return b;
  }
  std::string focusedName() {
    eng::Component* c = ui.focused();
    // An empty name stands for no focus at all.
    return c ? c->gameObject().name() : "";
  }
  eng::Engine engine;
  // Members are initialised in declaration order, so this must stay below engine, which then
  // exists before get() is called.
  eng::UiSystem& ui = eng::UiSystem::get();
  eng::GameObject* dialog;
  eng::FocusGroup* group;
  eng::Slider* slider;
  Clicks* clicks;
};

TEST(Focus, KeysWalkTheDialogsControlsAndSubmitTheFocusedOne) {
  Dialog d;
  d.engine.frame(0.016f);
  EXPECT_EQ(d.focusedName(), "A") << "the first focus is the first control, the old default";
  struct Step {
    FocusMove move;
    const char* then;
  };
  // Each step starts where the one before ended, so rows cannot be reordered alone. Left and Right
  // lie 100 units either side of the slider's centre; Down from S takes Left. The run ends on
  // Right, the name submit must log.
  const Step steps[] = {
      {FocusMove::Down, "B"},      {FocusMove::Down, "C"},         {FocusMove::Down, "S"},  // the hidden one is skipped
      {FocusMove::Down, "Left"},   {FocusMove::Right, "Right"},    {FocusMove::Up, "S"},
      {FocusMove::Next, "Left"},   {FocusMove::Next, "Right"},     {FocusMove::Next, "A"},  // Tab goes round
      {FocusMove::Previous, "Right"}, {FocusMove::Down, "A"},      {FocusMove::Up, "Right"},  // Up and Down wrap
  };
  for (const Step& s : steps) {
    d.ui.moveFocus(s.move);
    EXPECT_EQ(d.focusedName(), s.then);
  }
  d.ui.submit();
  // A single entry shows that walking over the controls, slider included, reports nothing by
  // itself.
  ASSERT_EQ(d.clicks->log.size(), 1u);
  EXPECT_EQ(d.clicks->log[0], "Right");
}

TEST(Focus, LeftAndRightMoveAFocusedSliderAndReportIt) {
  Dialog d;
  // Setting the value from code adds no log entry: the three counted below are the three moves,
  // 0.5 to 0.55, back to 0.5, then 0.45.
  d.slider->setValue(0.5f);
  ASSERT_TRUE(d.ui.setFocus(d.slider));
  d.ui.moveFocus(FocusMove::Right);
  EXPECT_FLOAT_EQ(d.slider->value(), 0.55f);
  d.ui.moveFocus(FocusMove::Left);
  d.ui.moveFocus(FocusMove::Left);
  EXPECT_FLOAT_EQ(d.slider->value(), 0.45f);
  EXPECT_EQ(d.focusedName(), "S") << "the focus stays on the slider";
  ASSERT_EQ(d.clicks->log.size(), 3u);
  EXPECT_EQ(d.clicks->log.back(), "0.45");
}

TEST(Focus, TheFocusIsFramedAndLitAndFollowsTheTopDialog) {
  Dialog d;
  d.engine.frame(0.016f);
  eng::GameObject* a = d.engine.find("A");
  // The frame is a child of the focused control. The pointer is kept so that the later parent
  // check proves this same object moved to Ok.
  eng::Transform* frame = a->transform().find("FocusFrame");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->gameObject().activeInHierarchy());
  EXPECT_EQ(a->getComponent<eng::Button>()->state(), eng::ButtonState::Highlighted);
  // A second dialog drawn over the first takes the focus and the keys.
  auto& top = eng::ui::element(*d.engine.find("C"), "Top", {0.5f, 0.5f}, {0, 0}, {200, 100});
  top.gameObject().addComponent<eng::FocusGroup>();
  eng::Button& ok = eng::ui::button(top.gameObject(), "Ok", {0.5f, 0.5f}, {0, 0}, {100, 40}, "OK");
  ok.addHandler(*d.clicks, "Hit", "Ok");
  d.engine.frame(0.016f);
  EXPECT_EQ(d.focusedName(), "Ok");
  EXPECT_EQ(a->getComponent<eng::Button>()->state(), eng::ButtonState::Normal);
  EXPECT_EQ(frame->parent(), &ok.transform()) << "one frame, on the focused control";
  d.ui.moveFocus(FocusMove::Down);
  EXPECT_EQ(d.focusedName(), "Ok") << "the dialog under it is out of reach";
  top.gameObject().setActive(false);
  d.engine.frame(0.016f);
  EXPECT_EQ(d.focusedName(), "A");
  // A dialog with nothing to press takes Return all the same.
  d.dialog->setActive(false);
  // Top was hidden earlier and the first dialog is hidden now, so no group is left for submit to
  // act on.
  d.engine.frame(0.016f);
  EXPECT_EQ(d.ui.activeGroup(), nullptr);
  EXPECT_FALSE(d.ui.submit());
}

TEST(Focus, AButtonThatAppearsLaterTakesTheFocusUntilThePlayerMovesIt) {
  Dialog d;
  eng::Button& later = d.button("Later", {0, 280});
  later.gameObject().setActive(false);
  d.group->defaultControl = &later;
  d.engine.frame(0.016f);
  EXPECT_EQ(d.focusedName(), "A");
  later.gameObject().setActive(true);
  // No frame runs between the activation and this check, so the new default must already hold the
  // focus when asked.
  EXPECT_EQ(d.focusedName(), "Later");
  // This move makes the focus the player's choice; hiding and showing the default control again
  // must then not pull it back.
  d.ui.moveFocus(FocusMove::Down);
  later.gameObject().setActive(false);
  later.gameObject().setActive(true);
  EXPECT_NE(d.focusedName(), "Later") << "the player's own choice is kept";
}

TEST(Focus, WhileADialogIsUpTheDevicesFeedOnlyRawKeys) {
  Dialog d;
  eng::Input& in = d.engine.input();
  auto frame = [&] { d.engine.frame(0.016f); };
  frame();
  in.setButton("Jump", eng::InputSource::Keyboard, true);
  in.setAxis("Horizontal", eng::InputSource::Gamepad, 1.0f);
  in.setKey("space", true);
  frame();
  EXPECT_FALSE(in.getButton("Jump"));
  EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(in.getKey("space")) << "the menu reads the key";
  in.setButton("Fire", eng::InputSource::Script, true);
  frame();
  EXPECT_TRUE(in.getButton("Fire")) << "a script or the bot still plays";
  d.dialog->setActive(false);
  // The button and axis are not set again after the dialog closes, so their held state must have
  // outlived it. Two frames pass before the check.
  frame();
  frame();
  EXPECT_TRUE(in.getButton("Jump")) << "the dialog gone, the held key counts again";
  EXPECT_EQ(in.getAxis("Horizontal"), 1.0f);
}

}  // namespace
