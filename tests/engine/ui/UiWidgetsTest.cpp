/*
 * Checks the UI widgets from layout and hit testing to buttons, sliders, images and touch
 * controls. Each test builds its own canvases, then reads geometry from the rects or feeds pointer
 * events, told apart by pointer id, into UiSystem and watches the effect on a widget, a small
 * script or the engine's input. Checks on input axes and buttons run a frame after each change
 * first. Screen size and UI scale are static on Canvas and outlive a test, so they have to be put
 * back.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace {

// Counts Hit calls and keeps only the latest Value argument. Handlers look methods up by the
// registered name, so a name missing here, such as NoSuchMethod below, is logged as an error when
// the button is pressed.
struct Counter : eng::Script<Counter> {
  int clicks = 0;
  std::string lastArg;
  void Hit() { ++clicks; }
  void Value(std::string_view v) { lastArg = v; }
  static void registerMethods(eng::MethodsOf<Counter>& m) { m.add("Hit", &Counter::Hit).add("Value", &Counter::Value); }
};

// Sums the deltas and counts the events, so a test can check both the distance and the number of
// drags. It registers no methods because onDrag is a virtual override.
struct DragLog : eng::Script<DragLog> {
  eng::Vec2 total{0};
  int events = 0;
  void onDrag(const eng::PointerEvent& e) override {
    total += e.delta;
    ++events;
  }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Canvas::setScreenSize({1280, 720}); }
  // The layout cases end on another screen size, which would otherwise carry over to tests outside
  // this fixture.
  void TearDown() override { eng::Canvas::setScreenSize({1280, 720}); }
  eng::Engine engine;
  // Must stay below engine, which has to exist before a subsystem can be added. The engine
  // receives the unique_ptr; this is only a reference.
  eng::UiSystem& ui = engine.addSubsystem(std::make_unique<eng::UiSystem>());
};

TEST_F(UiTest, LayoutFromAnchorsPivotAndScreenScale) {
  struct Case {
    eng::Vec2 screen, anchor, pos, size;
    eng::Vec2 expectMin, expectMax;  // screen pixels
  };
  // The anchor serves as the pivot too. In the second case the upper right corner sits 10 in from
  // the screen's, at (1270, 710), and the box runs 100 by 50 back from it to (1170, 660). In the
  // fourth the scale is 2: the right edge is 2560 - 20 = 2540 and the left edge 200 pixels further
  // in, at 2340.
  const Case cases[] = {
      // reference screen: units are pixels
      {{1280, 720}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
      {{1280, 720}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660}, {1270, 710}},
      {{1280, 720}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {590, 310}, {690, 410}},
      // twice the size: everything doubles
      {{2560, 1440}, {1, 0}, {-10, 10}, {100, 50}, {2340, 20}, {2540, 120}},
      // a wide phone: scale 1.5 (fits the height), canvas is 1600 units wide
      {{2400, 1080}, {1, 1}, {0, 0}, {100, 100}, {2250, 930}, {2400, 1080}},
  };
  for (const Case& c : cases) {
    eng::Canvas::setScreenSize(c.screen);
    auto& canvas = eng::ui::canvas("C");
    auto& rt = eng::ui::element(canvas.gameObject(), "E", c.anchor, c.pos, c.size);
    // canvasRect is in canvas units; multiplying by the scale gives the screen pixels of the
    // table.
    float k = canvas.scaleFactor();
    eng::Rect r = rt.canvasRect();
    EXPECT_NEAR(r.min.x * k, c.expectMin.x, 1e-3) << c.screen.x;
    EXPECT_NEAR(r.min.y * k, c.expectMin.y, 1e-3) << c.screen.x;
    EXPECT_NEAR(r.max.x * k, c.expectMax.x, 1e-3) << c.screen.x;
    EXPECT_NEAR(r.max.y * k, c.expectMax.y, 1e-3) << c.screen.x;
  }
}

TEST_F(UiTest, UiScaleSettingGrowsScreenCanvases) {
  auto& canvas = eng::ui::canvas("C");
  auto& rt = eng::ui::element(canvas.gameObject(), "E", {1, 0}, {-10, 10}, {100, 50});
  // The canvas and element already exist, so they must follow the new scale without being rebuilt.
  eng::Canvas::setUiScale(1.5f);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.5f);
  EXPECT_NEAR(rt.screenPosition().x, 1280 - 15, 1e-3);  // still in its corner, 1.5 times as far in
  EXPECT_NEAR(rt.screenPosition().y, 15, 1e-3);
  eng::Canvas::setUiScale(9.0f);
  // 9 is held to the upper limit of 2.
  EXPECT_FLOAT_EQ(eng::Canvas::uiScale(), 2.0f);
  // TearDown resets only the screen size; a scale left at 2 would double the layouts of later
  // tests in this process.
  eng::Canvas::setUiScale(1.0f);
}

TEST_F(UiTest, ScreenAndLocalPlacementOfNestedElements) {
  eng::Canvas::setScreenSize({2560, 1440});
  auto& canvas = eng::ui::canvas("C");
  auto& panel = eng::ui::element(canvas.gameObject(), "Panel", {0, 0}, {100, 100}, {400, 300});
  auto& cross = eng::ui::element(panel.gameObject(), "Cross", {0.5f, 0.5f}, {0, 0}, {40, 40});
  cross.setScreenPosition({1000, 700});
  EXPECT_NEAR(cross.screenPosition().x, 1000, 1e-2);
  EXPECT_NEAR(cross.screenPosition().y, 700, 1e-2);
  // 40 units at a scale of 2 are 80 pixels, so the element reaches 40 pixels each way from its
  // centre: 39 is inside, 41 is outside.
  EXPECT_TRUE(cross.containsScreenPoint({1000 + 39, 700 - 39}));
  EXPECT_FALSE(cross.containsScreenPoint({1000 + 41, 700}));
  cross.setLocalPosition({0, 0});
  // back at the panel's centre: (100 + 200, 100 + 150) units, 2 px per unit
  EXPECT_NEAR(cross.screenPosition().x, 600, 1e-2);
  EXPECT_NEAR(cross.screenPosition().y, 500, 1e-2);
  // a parent scaled by 2 and turned a quarter counter-clockwise about its
  // pivot (its bottom-left, at 100,100) carries its children: 50 units right
  // of its centre (250,150 in the panel) lands at 100 + 2 * (-150, 250)
  panel.transform().setLocalScale({2, 2, 1});
  panel.transform().setLocalEulerAngles({0, 0, 90});
  cross.setLocalPosition({50, 0});
  eng::Vec2 c = cross.canvasPosition();
  EXPECT_NEAR(c.x, -200, 1e-2);
  EXPECT_NEAR(c.y, 600, 1e-2);
  // Reading the local position back has to undo the parent's turn and scale, returning the 50 that
  // was set.
  EXPECT_NEAR(cross.localPosition().x, 50, 1e-3);
}

TEST_F(UiTest, RaycastFindsTopmostVisibleTarget) {
  auto& low = eng::ui::canvas("Low", 0);
  auto& high = eng::ui::canvas("High", 5);
  auto& a = eng::ui::image(low.gameObject(), "A", {0.5f, 0.5f}, {0, 0}, {200, 200}, eng::Vec4{1});
  auto& b = eng::ui::image(high.gameObject(), "B", {0.5f, 0.5f}, {0, 0}, {100, 100}, eng::Vec4{1});
  auto& label = eng::ui::text(high.gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {300, 300}, "hi");
  EXPECT_EQ(eng::UiSystem::raycast({640, 360}), &b);    // higher canvas wins; the label is no target
  // 80 pixels off centre is beyond B's half-width of 50 but within A's 100 and the label's 150, so
  // the label is passed over here as well.
  EXPECT_EQ(eng::UiSystem::raycast({640 + 80, 360}), &a);  // outside B
  b.gameObject().setActive(false);
  EXPECT_EQ(eng::UiSystem::raycast({640, 360}), &a);
  a.raycastTarget = false;
  EXPECT_EQ(eng::UiSystem::raycast({640, 360}), nullptr);
  label.raycastTarget = true;
  EXPECT_EQ(eng::UiSystem::raycast({640, 360}), &label);
  // Switching off the canvas object takes its children with it: the label is still a raycast
  // target but can no longer be hit.
  high.gameObject().setActive(false);
  EXPECT_EQ(eng::UiSystem::raycast({640, 360}), nullptr);
}

TEST_F(UiTest, ButtonClicksOnlyWhenReleasedOverItAndInteractable) {
  auto& canvas = eng::ui::canvas("C");
  auto& target = engine.create("Manager").addComponent<Counter>();
  auto& b = eng::ui::button(canvas.gameObject(), "PauseGame", {0.5f, 0.5f}, {0, 0}, {100, 60}, "Pause");
  b.addHandler(target, "Hit");
  eng::Graphic* look = b.graphic();
  ASSERT_NE(look, nullptr);

  ui.pointerDown(1, {640, 360});
  EXPECT_EQ(b.state(), eng::ButtonState::Pressed);
  EXPECT_EQ(look->tint, b.pressedTint);
  ui.pointerUp(1, {640, 360});
  EXPECT_EQ(target.clicks, 1);
  EXPECT_EQ(b.state(), eng::ButtonState::Normal);

  ui.pointerDown(1, {640, 360});
  ui.pointerMove(1, {900, 360});
  // The release point decides: 900 is 260 pixels right of the centre, and the button reaches only
  // 50.
  ui.pointerUp(1, {900, 360});  // dragged off: no click
  EXPECT_EQ(target.clicks, 1);

  b.setInteractable(false);
  EXPECT_EQ(look->tint, b.disabledTint);
  ui.pointerDown(1, {640, 360});
  ui.pointerUp(1, {640, 360});
  // A press from code skips the pointer path but obeys the same rules: nothing happens while the
  // button is not interactable or, further down, not active.
  b.press();
  EXPECT_EQ(target.clicks, 1);

  b.setInteractable(true);
  b.press();
  EXPECT_EQ(target.clicks, 2);
  b.gameObject().setActive(false);
  b.press();
  EXPECT_EQ(target.clicks, 2);
}

TEST_F(UiTest, ButtonHandlersFollowTemplateCopies) {
  auto& tmpl = engine.createTemplate("Dialog");
  tmpl.addComponent<eng::RectTransform>();
  auto& counter = tmpl.addComponent<Counter>();
  auto& b = eng::ui::button(tmpl, "Ok", {0.5f, 0.5f}, {0, 0}, {100, 60}, "OK");
  // The handler points at the template's own Counter. Instantiating must redirect it to the copy's
  // Counter.
  b.addHandler(counter, "Hit");
  auto& canvas = eng::ui::canvas("C");
  auto& copy = engine.instantiate(tmpl, eng::Vec3{0}, eng::Quat{1, 0, 0, 0}, &canvas.transform());
  auto* copyButton = copy.transform().find("Ok")->gameObject().getComponent<eng::Button>();
  copyButton->press();
  EXPECT_EQ(copy.getComponent<Counter>()->clicks, 1);
  // A zero here proves that the copy's button no longer points back at the template.
  EXPECT_EQ(counter.clicks, 0);
}

TEST_F(UiTest, MissingHandlerTargetIsReportedOnce) {
  auto& canvas = eng::ui::canvas("C");
  auto& b = eng::ui::button(canvas.gameObject(), "Orphan", {0.5f, 0.5f}, {0, 0}, {100, 60}, "");
  {
    auto& t = engine.create("Gone").addComponent<Counter>();
    b.addHandler(t, "Hit");
    b.addHandler(t, "NoSuchMethod");
    b.press();
    // The handler with the unknown method fails on its own; Hit on the same button still runs.
    EXPECT_EQ(t.clicks, 1);
    EXPECT_TRUE(eng::Log::contains("NoSuchMethod", eng::LogLevel::Error));
    engine.destroy(t.gameObject());
  }
  // The frame after destroy comes before the next press, so both handlers then find their target
  // gone. t must not be used from here on.
  engine.frame(0.016f);
  // Drops the NoSuchMethod error of the first press, so that only errors about the lost target are
  // counted. Two handlers and two presses would give 4 if each press logged.
  eng::Log::clear();
  b.press();
  b.press();
  int errors = 0;
  for (const auto& l : eng::Log::lines()) errors += l.level == eng::LogLevel::Error;
  EXPECT_EQ(errors, 2);  // once for each broken handler, not once per press
}

TEST_F(UiTest, SliderClampsAndDrivesItsFill) {
  auto& canvas = eng::ui::canvas("C");
  auto& s = eng::ui::slider(canvas.gameObject(), "Health", {0, 0}, {0, 0}, {206, 26}, eng::Vec4{1, 0, 0, 1});
  s.setRange(0, 200);
  s.setValue(150);
  // 150 in a range of 0 to 200 is 0.75, and the fill follows through its right anchor.
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.75f);
  EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 0.75f);
  EXPECT_NEAR(s.fillRect->size().x, 150, 1e-3);  // 200 units of fill area
  s.setValue(-20);  // health may go below zero; the bar stops at empty
  EXPECT_FLOAT_EQ(s.value(), 0);
  s.setValue(150);
  // Lowering the maximum pulls the current value down at once, from 150 to 100.
  s.setMaxValue(100);
  EXPECT_FLOAT_EQ(s.value(), 100);
  // An empty range would mean dividing by zero when normalizing; the answer has to be 0.
  s.setRange(5, 5);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
}

TEST_F(UiTest, InteractiveSliderReportsPointerChanges) {
  auto& canvas = eng::ui::canvas("C");
  auto& target = engine.create("Plane").addComponent<Counter>();
  auto& s = eng::ui::slider(canvas.gameObject(), "Throttle", {0, 0}, {100, 100}, {40, 200}, eng::Vec4{1});
  s.direction = eng::SliderDirection::BottomToTop;
  s.interactable = true;
  s.setRange(-1, 1);
  s.onValueChanged = {eng::Ref<eng::Component>(&target), "Value", {}};
  // The slider spans y 100 to 300, so 150 is 50 / 200 = 0.25 of the way, and -1 + 0.25 * 2 = -0.5.
  ui.pointerDown(2, {120, 150});  // a quarter of the way up
  EXPECT_NEAR(s.value(), -0.5f, 1e-4);
  EXPECT_EQ(target.lastArg, "-0.5");
  // The held pointer keeps driving the slider outside its rect, and the value stops at the
  // maximum.
  ui.pointerMove(2, {120, 400});  // past the top
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  ui.pointerUp(2, {120, 400});
  s.setValue(0);  // from code: no report
  // The "1" is left from the drag; a report of the 0 just set would have replaced it.
  EXPECT_EQ(target.lastArg, "1");
}

TEST_F(UiTest, ImageFillAndOverride) {
  auto& canvas = eng::ui::canvas("C");
  auto& img = eng::ui::image(canvas.gameObject(), "Bar", {0, 0}, {0, 0}, {10, 10}, eng::Vec4{1}, "Panel");
  img.setFillAmount(1.7f);
  EXPECT_EQ(img.fillAmount(), 1.0f);
  img.setFillAmount(-1);
  EXPECT_EQ(img.fillAmount(), 0.0f);
  EXPECT_EQ(img.activeSprite(), "Panel");
  // The override wins while it is set; clearing it brings the image's own sprite back.
  img.overrideSprite = "Circle";
  EXPECT_EQ(img.activeSprite(), "Circle");
  img.overrideSprite.clear();
  EXPECT_EQ(img.activeSprite(), "Panel");
}

TEST_F(UiTest, StickAndHoldButtonWorkTogetherWithTwoFingers) {
  auto& canvas = eng::ui::canvas("C");
  auto& stick = eng::ui::stick(canvas.gameObject(), "Stick", {0, 0}, {40, 40}, 200);  // centre (140, 140)
  stick.horizontalAxis = "Horizontal";
  stick.verticalAxis = "Vertical";
  // With no dead zone, half the range reads as exactly half an axis.
  stick.deadZone = 0;
  auto& fire = eng::ui::holdButton(canvas.gameObject(), "Fire", {1, 0}, {-40, 40}, {120, 120}, "FireBullets");

  ui.pointerDown(1, {140 + 36, 140});  // half the range (72) to the right
  // The button spans x 1120 to 1240 and y 40 to 160, so this is its centre.
  ui.pointerDown(2, {1280 - 100, 100});
  engine.frame(0.016f);
  EXPECT_NEAR(eng::input().getAxis("Horizontal"), 0.5f, 1e-3);
  EXPECT_NEAR(eng::input().getAxis("Vertical"), 0.0f, 1e-3);
  EXPECT_TRUE(eng::input().getButton("FireBullets"));

  ui.pointerMove(1, {140, 140 + 500});  // far up: clamped to full
  engine.frame(0.016f);
  EXPECT_NEAR(eng::input().getAxis("Vertical"), 1.0f, 1e-3);
  // The knob stops at the stick's range although the finger is 500 pixels away.
  EXPECT_NEAR(stick.knob->anchoredPosition.y, stick.range, 1e-3);

  ui.pointerUp(2, {1280 - 100, 100});
  engine.frame(0.016f);
  EXPECT_FALSE(eng::input().getButton("FireBullets"));
  // Lifting finger 2 must not disturb finger 1, which still holds the stick.
  EXPECT_NEAR(eng::input().getAxis("Vertical"), 1.0f, 1e-3);

  stick.gameObject().setActive(false);  // hiding lets go
  engine.frame(0.016f);
  EXPECT_EQ(eng::input().getAxis("Vertical"), 0.0f);
  // Pointer 1 was never lifted, so hiding the stick has to release it as well as zero the axis.
  EXPECT_EQ(ui.pointersHeld(), 0);

  fire.press();  // a scripted click is one press
  engine.frame(0.016f);
  EXPECT_TRUE(eng::input().getButtonDown("FireBullets"));
  // The press lasts one frame: down in the first, released by the second, without a pointerUp.
  engine.frame(0.016f);
  EXPECT_FALSE(eng::input().getButton("FireBullets"));
}

TEST_F(UiTest, TouchPanelSendsDragsToItsBehaviours) {
  auto& canvas = eng::ui::canvas("C");
  auto& panel = eng::ui::touchPanel(canvas.gameObject(), "touchPannal", {0.5f, 0.5f}, {0, 0}, {600, 400});
  auto& log = panel.gameObject().addComponent<DragLog>();
  ui.pointerDown(3, {640, 360});
  ui.pointerMove(3, {650, 355});
  ui.pointerMove(3, {700, 300});  // leaving the panel still drags
  // The panel spans x 340 to 940, so this move ends outside it. The deltas (10, -5), (50, -55) and
  // (300, 0) add up to (360, -60).
  ui.pointerMove(3, {1000, 300});
  EXPECT_EQ(log.events, 3);
  EXPECT_EQ(log.total, eng::Vec2(360, -60));
  // A disabled script gets no drags, even though the pointer is still held.
  log.setEnabled(false);
  ui.pointerMove(3, {1010, 300});
  EXPECT_EQ(log.events, 3);
  ui.cancelAll();
  // Enabled again before the last move, so an unchanged count can only come from cancelAll having
  // dropped pointer 3.
  log.setEnabled(true);
  ui.pointerMove(3, {1020, 300});
  EXPECT_EQ(log.events, 3);
}

}  // namespace
