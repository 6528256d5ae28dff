/*
 * Checks a component that carries an object round a loop of trigger boxes. The fixture builds the
 * boxes and the moving object; some tests then hand contacts straight to onTriggerEnter to pin
 * down the lap counting, while others run engine frames so that physics and motion do the work.
 * The last test leaves the scene aside and feeds mission text to the parser, because a target's
 * route names its loop and starting point there.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/MissionData.h"
#include "game/scenery/WayPoints.h"
#include "tests/engine/EngineFixture.h"

namespace game {
namespace {

class WayPointsTest : public eng::testing::EngineFixture {
 protected:
  void SetUp() override { installPhysicsAndAnimation(); }
  // Returns the collider, not the object, since onTriggerEnter takes a collider and mover() can
  // still reach the transform through it.
  eng::BoxCollider& point(const char* name, eng::Vec3 at, float size = 6.0f) {
    eng::GameObject& g = e.create(name);
    g.setTag("WayPoint");
    g.setLayer(2);
    g.transform().setPosition(at);
    auto& box = g.addComponent<eng::BoxCollider>();
    box.setSize(eng::Vec3(size));
    box.setTrigger(true);
    return box;
  }
  // The loop runs in the order of the vector. The speed of 10 is the base for the distances below:
  // half a second covers about 5 units.
  WayPoints& mover(std::vector<eng::BoxCollider*> loop, eng::Vec3 at = {0, 0, 0}) {
    eng::GameObject& g = e.create("Mover");
    g.transform().setPosition(at);
    g.addComponent<eng::BoxCollider>().setSize({2, 1, 3});
    auto& m = g.addComponent<WayPoints>();
    for (auto* c : loop) m.wayPoints.push_back(&c->transform());
    m.speed = 10.0f;
    m.rotationSpeed = 0.2f;
    return m;
  }
};

TEST_F(WayPointsTest, MeetingEachOfThreeWrapsTheLapAndAPointMetTwiceCountsOnce) {
  auto& a = point("A", {50, 0, 0});
  auto& b = point("B", {50, 0, 50});
  auto& c = point("C", {0, 0, 50});
  WayPoints& m = mover({&a, &b, &c});
  run(0.1f);
  EXPECT_EQ(m.currentTarget.get(), &a.transform());
  m.onTriggerEnter(a);
  // A is already covered in this lap, so the index stays at 1 instead of going to 2.
  m.onTriggerEnter(a);  // circling back through it
  EXPECT_EQ(m.currentTargetIndex, 1);
  m.onTriggerEnter(c);  // one further ahead also moves the loop on by one
  EXPECT_EQ(m.currentTargetIndex, 2);
  EXPECT_EQ(m.coveredCount(), 2u);
  // B is the third distinct point, so the lap closes although the index stood at C: 2 + 1 wraps to
  // 0 and the covered points are forgotten, which lets A count again.
  m.onTriggerEnter(b);
  EXPECT_EQ(m.currentTargetIndex, 0);
  EXPECT_EQ(m.coveredCount(), 0u);  // a new lap
  EXPECT_EQ(m.currentTarget.get(), &a.transform());
  m.onTriggerEnter(a);
  EXPECT_EQ(m.currentTargetIndex, 1);
}

TEST_F(WayPointsTest, ALoopOfOneCountsEveryPass) {
  auto& a = point("A", {50, 0, 0});
  WayPoints& m = mover({&a});
  run(0.1f);
  for (int i = 0; i < 3; ++i) {
    // One contact covers the whole loop. If the point stayed marked as covered, the count would
    // read 1.
    m.onTriggerEnter(a);
    EXPECT_EQ(m.currentTargetIndex, 0);
    EXPECT_EQ(m.coveredCount(), 0u);
  }
}

TEST_F(WayPointsTest, FliesTheLoopLevelAtItsOwnHeightThroughThePhysicsTriggers) {
  // Tall zones at ground level; the mover keeps its 40 m whatever their height.
  auto& a = point("A", {60, 0, 0}, 30.0f);
  auto& b = point("B", {60, 0, 60}, 30.0f);
  auto& c = point("C", {0, 0, 60}, 30.0f);
  // Centred on the ground, 120 units of height reach up to 60 and take in the mover at 40; the 30
  // unit cubes would end at 15.
  for (auto* z : {&a, &b, &c}) z->setSize({16, 120, 16});
  WayPoints& m = mover({&a, &b, &c}, {0, 40, 0});
  m.transform().setEulerAngles({0, 90, 0});
  // About 80 units of travel: enough to reach A, 60 away, but too short for a full lap that would
  // bring the index back to 0.
  run(8.0f);
  const eng::Vec3 r = m.transform().eulerAngles();
  EXPECT_FLOAT_EQ(m.transform().position().y, 40.0f);
  EXPECT_NEAR(r.x, 0.0f, 1e-3f);
  EXPECT_NEAR(r.z, 0.0f, 1e-3f);
  EXPECT_GE(m.currentTargetIndex, 1);  // the zones were met in flight, not called by hand
  run(20.0f);
  // The corners of the square lie about 42 from its middle, which leaves room for wide turns. Some
  // 280 units flown in a straight line would end far outside.
  EXPECT_LT(glm::length(m.transform().position() - eng::Vec3{30, 40, 30}), 60.0f);  // still going round
}

TEST_F(WayPointsTest, StandingStillKeepsPoseAndDoubleSpeedDoublesTravelAndTurn) {
  auto& a = point("A", {0, 0, 100});
  WayPoints& m = mover({&a});
  m.move = false;
  // The point lies at heading 0, so any turning while stopped would show as a change from 90.
  m.transform().setEulerAngles({0, 90, 0});
  run(1.0f);
  EXPECT_EQ(m.transform().position(), eng::Vec3(0));
  EXPECT_NEAR(m.transform().eulerAngles().y, 90.0f, 1e-3f);
  // One frame each at speed 10 and 20 from the same pose.
  m.move = true;
  e.frame(1.0f / 60.0f);
  const float turn1 = 90.0f - m.transform().eulerAngles().y;
  const float travel1 = glm::length(m.transform().position());
  // The second frame has to begin with the same angle and distance to the point, or the two steps
  // could not be compared.
  m.transform().setPositionAndRotation(eng::Vec3(0), eng::fromEuler(0, 90, 0));
  m.speed = 20.0f;
  e.frame(1.0f / 60.0f);
  EXPECT_NEAR(90.0f - m.transform().eulerAngles().y, 2.0f * turn1, 0.05f);
  EXPECT_NEAR(glm::length(m.transform().position()), 2.0f * travel1, 0.01f);
}

TEST_F(WayPointsTest, AWreckTravelsNoMoreAndFallsBackToPhysics) {
  auto& a = point("A", {0, 0, 100});
  WayPoints& m = mover({&a}, {0, 5, 0});
  auto& body = m.gameObject().addComponent<eng::Rigidbody>();
  body.setKinematic(true);  // as a travelling vehicle's is
  run(0.5f);
  EXPECT_GT(m.transform().position().z, 3.0f);
  // The tag alone marks the wreck; one frame later the body must no longer be kinematic.
  m.gameObject().setTag("Finish");
  e.frame(1.0f / 60.0f);
  EXPECT_FALSE(body.isKinematic());
  run(0.5f);
  EXPECT_LT(m.transform().position().y, 4.0f);  // physics has it now: it falls
}

TEST(MissionRoutes, ARouteMustNameALoopAndAStartTheMissionHas) {
  const std::string head = R"({"missions":[{"levelTime":1,"levelInstructions":"x","playerPos":[0,0,0],
      "zone":{"position":[0,0,0],"missionText":"y"},"wayPointLoops":[[[0,0],[10,0]]],"targets":[{"kind":"aircraft","position":[0,50,0],"route":)";
  // The head holds one loop of two points, so loop 0 with start 1 is the last valid pair. Loop 1
  // and start 2 are each one past the end, and the last route leaves out fields.
  struct Case {
    const char* route;
    bool ok;
  } cases[] = {{R"({"loop":0,"start":1,"speed":5,"rotationSpeed":0.1})", true},
               {R"({"loop":1,"start":0,"speed":5,"rotationSpeed":0.1})", false},
               {R"({"loop":0,"start":2,"speed":5,"rotationSpeed":0.1})", false},
               {R"({"loop":0,"speed":5})", false}};
  for (const Case& c : cases) {
    std::vector<MissionData> out;
    std::string error;
    EXPECT_EQ(parseMissions(head + c.route + "}]}]}", out, error), c.ok) << c.route << " " << error;
    if (c.ok) {
      EXPECT_EQ(out[0].targets[0].loop, 0);
      EXPECT_EQ(out[0].targets[0].loopStart, 1);
      EXPECT_EQ(out[0].wayPointLoops[0].size(), 2u);
    }
  }
}

}  // namespace
}  // namespace game
