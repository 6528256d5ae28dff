// The in-mission HUD: its figures, the objective markers, the radar's dots
// and the overlays that cover the screen whatever its shape.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/EnemyFireGrounded.h"
#include "game/gameplay/MiniMap.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/scenes/HudLook.h"
#include "game/scenes/MenuLook.h"
#include "game/ui/HudReadout.h"
#include "game/ui/ObjectiveMarkers.h"
#include "game/ui/SeeThroughControls.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using eng::Vec2;
using eng::Vec3;
using testing::GamePlayHarness;

TEST(HudReadout, CountdownReadsMinutesAndSecondsRoundedUp) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0.0f, "00:00"},  {-2.5f, "00:00"}, {0.2f, "00:01"},   {59.0f, "00:59"}, {59.4f, "01:00"},
               {60.0f, "01:00"}, {60.01f, "01:01"}, {119.5f, "02:00"}, {599.0f, "09:59"}, {600.0f, "10:00"}};
  for (const auto& c : cases) EXPECT_EQ(HudReadout::countdownText(c.seconds), c.text) << c.seconds;
}

// Health rounds up as the countdown does: 0.3 reads "1", so a player still alive is not shown at
// zero, and a negative value is held at "0". The heading takes a zero-based mission index, so 0
// gives "Mission 1", and an empty title drops the colon as well.
TEST(HudReadout, HealthFigureAndMissionHeading) {
  const struct {
    float health;
    const char* text;
  } cases[] = {{100.0f, "100"}, {99.2f, "100"}, {0.3f, "1"}, {0.0f, "0"}, {-40.0f, "0"}};
  for (const auto& c : cases) EXPECT_EQ(HudReadout::healthFigure(c.health), c.text) << c.health;
  EXPECT_EQ(HudReadout::missionHeading(0, "Fuel Depot Crossroads"), "Mission 1: Fuel Depot Crossroads");
  EXPECT_EQ(HudReadout::missionHeading(9, ""), "Mission 10");
}

// The saved level is zero-based, so 1 selects mission 2. After each change a frame of zero length
// refreshes the labels without taking time off the countdown.
TEST(HudReadout, LabelsFollowTheCountdownTheHealthAndTheSavedMission) {
  GamePlayHarness h({{"storyBox", 1}, {"ActiveLevel", 1}});
  h.load();
  EXPECT_EQ(h.label("missionTitle").text, "Mission 2: Bridge Defences");
  h.hud().HelpOK();
  h.engine().frame(0.0f);
  EXPECT_EQ(h.label("timeText").text, "02:00");  // mission 2 gives 120 s
  // runTo takes a point on the clock, not a duration, hence the sum. 120 - 1.5 leaves 118.5 s,
  // which rounds up to 119 and reads "01:59".
  h.runTo(h.engine().clock().time + 1.5);
  EXPECT_EQ(h.label("timeText").text, "01:59");
  const HudReadout& readout = *h.gm().gameObject().getComponent<HudReadout>();
  EXPECT_EQ(h.label("timeText").color, readout.timeColor);
  h.timer().StartTimer(9.5f);  // the last ten seconds show red
  h.engine().frame(0.0f);
  EXPECT_EQ(h.label("timeText").text, "00:10");
  EXPECT_EQ(h.label("timeText").color, readout.hurryColor);
  // The expected figure is worked out from the health left afterwards, so the check holds whatever
  // share of the 12.5 points is really taken off.
  h.gm().ReducePlayerHealth(12.5f);
  h.engine().frame(0.0f);
  EXPECT_EQ(h.label("healthText").text, std::to_string(static_cast<int>(std::ceil(h.gm().playerHealth))));
}

// Screen 1280x720, markers kept 40 pixels in.
TEST(ObjectiveMarkers, PlacesInViewAboveAndOutOfViewOnTheEdgeTowardTheTarget) {
  // Pixels count upward from the bottom and a negative z is behind the camera. Angles turn
  // anticlockwise from up: 0 up, 90 left, -90 right, 180 down. With the 40 pixel margin the frame
  // runs from 40 to 1240 across and 40 to 680 up. For the corner case the offset from the centre
  // is (1920, 720); the right side is met first, at 600 / 1920 = 0.3125, giving y = 360 + 720 *
  // 0.3125 = 585. A point behind has its offset reversed, and one with no offset goes to the
  // bottom.
  const Vec2 screen{1280, 720};
  const struct {
    const char* what;
    Vec3 seen;
    Vec2 pixel;
    float angle;
    bool onScreen;
  } cases[] = {
      {"in view", {640, 360, 10}, {640, 360}, 180, true},
      {"in the top margin", {41, 700, 10}, {76.2f, 680}, 60.42f, false},
      {"off the right", {2000, 360, 10}, {1240, 360}, -90, false},
      {"off the top", {640, 1000, 5}, {640, 680}, 0, false},
      {"off the top right corner", {2560, 1080, 5}, {1240, 585}, -69.44f, false},
      {"behind, right of centre", {900, 360, -5}, {40, 360}, 90, false},
      {"straight behind", {640, 360, -5}, {640, 40}, 180, false},
  };
  for (const auto& c : cases) {
    const ObjectiveMarkers::Place p = ObjectiveMarkers::place(c.seen, screen, 40.0f);
    EXPECT_EQ(p.onScreen, c.onScreen) << c.what;
    EXPECT_NEAR(p.pixel.x, c.pixel.x, 0.5f) << c.what;
    EXPECT_NEAR(p.pixel.y, c.pixel.y, 0.5f) << c.what;
    // The remainder brings the difference into -180 to 180, so angles a full turn apart, such as
    // 180 and -180, count as equal.
    EXPECT_NEAR(std::remainder(p.angle - c.angle, 360.0f), 0.0f, 0.1f) << c.what;
  }
}

// Covers one marker's life in order: over a target in view, on the edge once the camera turns
// away, and gone when the target dies. Each step needs a frame after the change, because the
// markers are placed during the frame.
TEST(ObjectiveMarkers, FollowTheTargetsOnAndOffScreenAndGoWithThem) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  h.hud().HelpOK();
  ObjectiveMarkers& markers = *h.obj("objectiveMarkers")->getComponent<ObjectiveMarkers>();
  // A camera of our own, 30 m behind the first soldier and looking at it.
  eng::GameObject& eye = h.engine().create("TestEye");
  eng::Camera& cam = eye.addComponent<eng::Camera>();
  markers.camera = &cam;
  eng::GameObject& first = *h.obj("Mission1Target1");
  const Vec3 above = first.transform().position() + Vec3(0, markers.height, 0);
  // Only the position is set: the unrotated camera looks along +z, so stepping back 30 along z
  // puts the point above the soldier straight ahead.
  eye.transform().setPosition(above + Vec3(0, 0, -30));
  h.engine().frame(0.0f);
  ASSERT_EQ(markers.visibleMarkers(), 3u);
  const Vec3 seen = cam.worldToScreenPoint(above);
  const eng::RectTransform& m0 = *markers.marker(0)->rectTransform();
  const float scale = m0.canvas()->scaleFactor();
  EXPECT_NEAR(m0.screenPosition().x, seen.x, 0.5f);
  // The marker's centre sits half its size above the projected point, so its lower edge touches
  // it. Marker sizes are in canvas units, and the scale factor turns them into screen pixels.
  EXPECT_NEAR(m0.screenPosition().y, seen.y + markers.markerSize * 0.5f * scale, 0.5f);
  EXPECT_NEAR(std::remainder(markers.marker(0)->transform().localEulerAngles().z - 180.0f, 360.0f), 0.0f, 0.1f);

  // Turned 70 degrees to the left, the squad is off the right edge: the
  // markers sit on it, pointing right.
  eye.transform().setRotation(eng::fromEuler(0, -70, 0));
  h.engine().frame(0.0f);
  const Vec2 screen = eng::Canvas::screenSize();
  // A marker's centre stops at the margin plus half its own size, so the whole arrow stays inside
  // the margin. Both lengths are canvas units and need the scale before they are taken from the
  // width in pixels.
  const float edge = screen.x - (markers.margin + markers.markerSize * 0.5f) * scale;
  for (size_t i = 0; i < markers.visibleMarkers(); ++i) {
    EXPECT_NEAR(markers.marker(i)->rectTransform()->screenPosition().x, edge, 0.5f) << i;
    EXPECT_NEAR(std::remainder(markers.marker(i)->transform().localEulerAngles().z + 90.0f, 360.0f), 0.0f, 1.0f) << i;
    // A squad standing together is one spot from here: its arrows part along the edge.
    for (size_t j = 0; j < i; ++j)
      EXPECT_GE(glm::distance(markers.marker(i)->rectTransform()->screenPosition(),
                              markers.marker(j)->rectTransform()->screenPosition()),
                markers.markerSize * scale - 0.5f)
          << i << "," << j;
  }
  // A target that dies loses its marker at once.
  first.getComponent<EnemyFireGrounded>()->enemyHealth = 0.0f;
  h.engine().frame(0.0f);
  // The remaining targets move up into the first two slots. The third marker still exists but is
  // inactive, so code walking the markers should stop at visibleMarkers().
  EXPECT_EQ(markers.visibleMarkers(), 2u);
  EXPECT_FALSE(markers.marker(2)->gameObject().activeSelf());
}

// Edge positions are spread as distances along the frame's outline, which is a closed loop.
// alongEdge turns a point on the frame into such a distance and onEdge turns it back, so the pair
// must undo each other, corners included.
TEST(ObjectiveMarkers, EdgeMarkersOnOneSpotPartAlongTheFrame) {
  const Vec2 lo{60, 60}, hi{1220, 660};
  // The sides are 1160 and 600, so the loop is 3520 long.
  const float perimeter = 2.0f * ((hi - lo).x + (hi - lo).y);
  // Round the frame and back, on each side.
  for (const Vec2 p : {Vec2{300, 60}, Vec2{1220, 200}, Vec2{700, 660}, Vec2{60, 500}, Vec2{60, 60}})
    EXPECT_LT(glm::distance(ObjectiveMarkers::onEdge(ObjectiveMarkers::alongEdge(p, lo, hi), lo, hi), p), 1e-3f);
  const float spacing = 40.0f;
  const struct {
    const char* what;
    std::vector<float> s;
  } cases[] = {
      {"apart already", {100, 200, 300}},
      {"one spot", {500, 500, 500, 500}},
      {"across the frame's start", {5, perimeter - 5, 10}},
      {"more than the frame holds", std::vector<float>(100, 700.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> s = c.s;
    ObjectiveMarkers::spreadAlongEdge(s, spacing, perimeter);
    // When the arrows cannot all have the full spacing they share the loop evenly: 100 of them on
    // 3520 get 35.2 each instead of 40.
    const float want = std::min(spacing, perimeter / static_cast<float>(s.size()));
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_GE(s[i], 0.0f);
      EXPECT_LT(s[i], perimeter);
      for (size_t j = 0; j < i; ++j) {
        // Distance is taken the shorter way round the loop. Positions 5 and 3515 differ by 3510
        // but are only 10 apart across the start, so a plain difference would miss that they
        // overlap.
        const float d = std::fabs(s[i] - s[j]);
        EXPECT_GE(std::min(d, perimeter - d), want - 0.05f) << i << "," << j;
      }
    }
    // Positions that already have room must come back exactly as they were, or arrows with no
    // neighbour nearby would drift off their targets.
    if (std::string(c.what) == "apart already") {
      EXPECT_EQ(s, c.s);
    }
    // Four arrows 40 apart about 500 could stand at 440, 480, 520 and 560, whose mean is still
    // 500. A plain mean works here because none of them crosses the start of the loop.
    if (std::string(c.what) == "one spot") {
      float mid = 0.0f;
      for (float v : s) mid += v / static_cast<float>(s.size());
      EXPECT_NEAR(mid, 500.0f, 0.5f) << "they part about the spot they point from";
    }
  }
}

// A round control with a target's marker behind it fades until the marker
// shows through; the others keep their look, and it comes back once the
// target is gone.
TEST(SeeThroughControls, AControlOverATargetFadesAndComesBack) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  h.hud().HelpOK();
  ObjectiveMarkers& markers = *h.obj("objectiveMarkers")->getComponent<ObjectiveMarkers>();
  const SeeThroughControls& seeThrough = *h.obj("HUD")->getComponent<SeeThroughControls>();
  eng::GameObject& eye = h.engine().create("TestEye");
  eng::Camera& cam = eye.addComponent<eng::Camera>();
  markers.camera = &cam;
  h.engine().frame(0.0f);
  eng::GameObject& jump = *h.obj("jumpBtn");
  eng::GameObject& pause = *h.obj("PauseGame");
  ASSERT_TRUE(jump.activeInHierarchy());
  eng::Image& plate = *jump.getComponent<eng::Image>();
  eng::Image& icon = *h.obj("jumpBtnIcon")->getComponent<eng::Image>();
  // The alphas are read before anything is moved behind the button, since they are the base for
  // both the faded and the restored values.
  const float plateAlpha = plate.color.a, iconAlpha = icon.color.a, pauseAlpha = pause.getComponent<eng::Image>()->color.a;
  // The eye stands where the first soldier's marker falls on the jump button.
  eng::GameObject& first = *h.obj("Mission1Target1");
  const Vec3 above = first.transform().position() + Vec3(0, markers.height, 0);
  // The ray gives the direction in which the camera sees the button. Moving the eye back along it
  // from the soldier's marker point, without turning the camera, makes that point project onto the
  // button's pixel.
  const eng::Ray ray = cam.screenPointToRay(jump.getComponent<eng::RectTransform>()->screenPosition());
  eye.transform().setPosition(above - ray.direction * 30.0f);
  h.run(1.0, 0.05f);
  EXPECT_NEAR(seeThrough.fadeOf(jump), seeThrough.coveredAlpha, 1e-4f);
  // The fade multiplies each image's own alpha, so plate and icon keep their relative strength,
  // and dividing the look into separate base values is what lets both return exactly.
  EXPECT_NEAR(plate.color.a, plateAlpha * seeThrough.coveredAlpha, 1e-4f);
  EXPECT_NEAR(icon.color.a, iconAlpha * seeThrough.coveredAlpha, 1e-4f);
  EXPECT_EQ(pause.getComponent<eng::Image>()->color.a, pauseAlpha);
  // The squad gone, nothing is behind it.
  for (int k = 1; k <= 3; ++k) h.obj("Mission1Target" + std::to_string(k))->getComponent<EnemyFireGrounded>()->enemyHealth = 0;
  h.run(1.0, 0.05f);
  EXPECT_EQ(markers.visibleMarkers(), 0u);
  EXPECT_FLOAT_EQ(plate.color.a, plateAlpha);
  EXPECT_FLOAT_EQ(icon.color.a, iconAlpha);
}

// Points are offsets from the map's centre, changed in place. Points on one spot give no direction
// to part in, and points on the rim can't simply be pushed outward: they have to part while
// staying within the radius.
TEST(MiniMap, SpreadApartPartsCloseDotsAndKeepsThemOnTheMap) {
  const float spacing = 11.5f, radius = 85.0f;
  const struct {
    const char* what;
    std::vector<Vec2> points;
  } cases[] = {
      {"apart already", {{0, 0}, {30, 0}, {0, 30}}},
      {"one spot", {{10, 10}, {10, 10}, {10, 10}, {10, 10}}},
      {"a squad of five", {{20, 20}, {22, 21}, {19, 23}, {24, 24}, {21, 18}}},
      {"on the rim", {{85, 0}, {85, 0.5f}, {84.9f, -0.5f}}},
  };
  for (const auto& c : cases) {
    std::vector<Vec2> p = c.points;
    MiniMap::spreadApart(p, spacing, radius);
    for (size_t i = 0; i < p.size(); ++i) {
      EXPECT_LE(glm::length(p[i]), radius + 1e-3f) << c.what << " " << i;
      for (size_t j = i + 1; j < p.size(); ++j)
        EXPECT_GE(glm::distance(p[i], p[j]), spacing - 0.05f) << c.what << " " << i << "," << j;
    }
    // Dots with enough room must not move at all, so the comparison is exact.
    if (std::string(c.what) == "apart already") {
      for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i], c.points[i]) << c.what;
    }
  }
}

// The radar shows the zone of the mission about to be played, not every
// mission's; once it runs, the zones are gone from the map with the zones.
TEST(MiniMap, ShowsOnlyTheZoneOfTheMissionBeingPlayed) {
  // Levels are zero-based, so these are missions 1, 5 and 10.
  for (const int level : {0, 4, 9}) {
    SCOPED_TRACE(level);
    GamePlayHarness h({{keys::kStoryBox, 1}, {keys::kActiveLevel, level}});
    h.load();
    h.run(0.05);
    const MiniMap& map = *h.obj("MiniMap")->getComponent<MiniMap>();
    auto zoneBlips = [&] {
      int n = 0;
      // Zone dots are told from target dots by colour alone, so the count depends on the targets
      // not using the accent colour.
      for (size_t i = 0; i < map.visibleBlips(); ++i) n += map.blip(i)->color == hud::kAccent ? 1 : 0;
      return n;
    };
    EXPECT_EQ(zoneBlips(), 1);
    EXPECT_GT(map.visibleBlips(), 1u) << "the mission's targets show beside its zone";
    h.hud().HelpOK();
    h.run(0.05);
    EXPECT_EQ(zoneBlips(), 0);
  }
}

// The loading screen and the shade under the dialogs cover the whole screen
// at every shape, and the shade takes the touches meant for the stick and fire.
void expectCovers(const eng::RectTransform& r, Vec2 screen, const char* name) {
  // Both the rectangle and the size it is held against are in canvas units, not pixels. Reaching
  // past the screen is allowed; only a gap at an edge fails.
  const eng::Rect covered = r.canvasRect();
  const Vec2 size = r.canvas()->size();
  EXPECT_LE(covered.min.x, 0.01f) << name << " at " << screen.x << "x" << screen.y;
  EXPECT_LE(covered.min.y, 0.01f) << name << " at " << screen.x << "x" << screen.y;
  EXPECT_GE(covered.max.x, size.x - 0.01f) << name << " at " << screen.x << "x" << screen.y;
  EXPECT_GE(covered.max.y, size.y - 0.01f) << name << " at " << screen.x << "x" << screen.y;
}

// The shapes run from 4:3 to wider than 21:9, so a panel sized for 16:9 alone would leave a gap on
// some of them.
const Vec2 kScreens[] = {{1280, 720}, {2400, 1080}, {2560, 1080}, {1920, 1200}, {800, 600}};

TEST(HudOverlays, TheMenusLoadingScreenCoversTheScreen) {
  eng::Engine e;
  eng::GameObject& canvas = eng::ui::canvas("Menu").gameObject();
  const menu::LoadingPanel loading = menu::loadingPanel(canvas, "bar");
  for (const Vec2 screen : kScreens) {
    eng::Canvas::setScreenSize(screen);
    expectCovers(*loading.panel->getComponent<eng::RectTransform>(), screen, "menu loading");
  }
  // The screen size is set through a static call, not on this engine, so it is put back for
  // whatever runs next.
  eng::Canvas::setScreenSize({1280, 720});
}

TEST(HudOverlays, CoverTheScreenAndKeepTheControlsOutOfReach) {
  GamePlayHarness h({{"storyBox", 1}});
  h.load();
  // The instructions are open: the shade is up.
  for (const Vec2 screen : kScreens) {
    eng::Canvas::setScreenSize(screen);
    for (const char* name : {"LoadingDailog", "dialogShade"})
      expectCovers(*h.obj(name)->getComponent<eng::RectTransform>(), screen, name);
    ASSERT_TRUE(h.active("dialogShade"));
    for (const char* control : {"MoveStick", "jumpBtn", "stompButton"}) {
      // The position is read again for each screen, since the controls move with the canvas.
      // Touching exactly there shows that the shade lies above the control.
      const Vec2 at = h.obj(control)->getComponent<eng::RectTransform>()->screenPosition();
      const eng::Graphic* hit = eng::UiSystem::raycast(at);
      ASSERT_NE(hit, nullptr) << control;
      EXPECT_EQ(hit->gameObject().name(), "dialogShade") << control << " at " << screen.x << "x" << screen.y;
    }
  }
  eng::Canvas::setScreenSize({1280, 720});
  // The instructions read, the shade goes and the stick takes touches again.
  h.hud().HelpOK();
  // A frame has to pass after the instructions close before the shade's state is checked.
  h.engine().frame(0.0f);
  EXPECT_FALSE(h.active("dialogShade"));
  const Vec2 at = h.obj("MoveStick")->getComponent<eng::RectTransform>()->screenPosition();
  EXPECT_EQ(eng::UiSystem::raycast(at)->gameObject().name(), "MoveStick");
}

}  // namespace
}  // namespace game
