/*
 * Drives the engine's physics through its public interface: scenes are built from boxes, balls,
 * capsules, height fields and meshes, then queried with rays, sweeps and overlaps or advanced
 * frame by frame. One fixture owns an engine and the scene helpers. The callback tests extend it
 * with a string log and a contact map, which probe scripts fill through file-level globals while
 * the engine steps. Expected values are worked out by hand from face positions and the 0.02 s
 * step, so changing a helper's size or the step length shifts them. Several tests query straight
 * after building or switching a collider, so those changes have to be visible without a step in
 * between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and no
// objects left from the one before.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    installPhysics(engine);
  }
  // Builds a box without a Rigidbody, so it stands still as scenery. The position is the box's
  // centre: a floor at y = -0.5 that is 1 high has its top at y = 0, which the tests below rely
  // on.
  GameObject& box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
    GameObject& go = engine.create(name);
    go.transform().setPosition(pos);
    go.setLayer(layer);
    go.addComponent<BoxCollider>().setSize(size);
    return go;
  }
  // Builds a dynamic sphere of radius 0.5, so one at rest on a floor whose top is y = 0 has its
  // centre at y = 0.5.
  GameObject& ball(const std::string& name, const Vec3& pos, float mass = 1.0f) {
    GameObject& go = engine.create(name);
    go.transform().setPosition(pos);
    go.addComponent<Rigidbody>().setMass(mass);
    go.addComponent<SphereCollider>().setRadius(0.5f);
    return go;
  }
  // Each frame lasts 0.02 s and is expected to run one fixed step, so n is also the number of
  // physics steps; 50 steps are one second.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.02f);
  }
  Engine engine;
};

// ---- Queries ----------------------------------------------------------------------------

TEST_F(PhysicsTest, RaysAgainstKnownBoxesHonourMasksAndTriggers) {
  box("Wall", {0, 0, 10}, {4, 4, 1});                    // front face at z = 9.5
  box("Glass", {0, 0, 5}, {4, 4, 0.2f}, 9);              // front face at z = 4.9
  // The zone spans z = 1.5 to 2.5 and is the nearest shape to the origin, so any query whose mask
  // and trigger setting let it through has to report it first.
  GameObject& zone = box("Zone", {0, 0, 2}, {4, 4, 1}, kIgnoreRaycastLayer);
  zone.getComponent<BoxCollider>()->setTrigger(true);
  // The sensor's near face is at 3.5 - 0.5 = 3.0, in front of the glass and the wall.
  GameObject& sensor = box("Sensor", {0, 0, 3.5f}, {4, 4, 1}, 4);
  sensor.getComponent<BoxCollider>()->setTrigger(true);

  struct Case {
    const char* what;
    int mask;
    QueryTriggers triggers;
    float length;
    const char* hit;  // null: no hit
    float distance;
  };
  // Masks hold one bit per layer: 513 is 512 + 1, layers 9 and 0, while ~512 is everything except
  // layer 9. In that last case the zone and sensor drop out as triggers and the glass by its
  // layer, which leaves the wall at 9.5. The 9.0 ray stops half a unit short of it.
  const Case cases[] = {
      {"default layers hit the trigger on layer 4", kDefaultRaycastLayers, QueryTriggers::Collide, kInfinity, "Sensor", 3.0f},
      {"triggers ignored on request", kDefaultRaycastLayers, QueryTriggers::Ignore, kInfinity, "Glass", 4.9f},
      {"layers 0 and 9", 513, QueryTriggers::Collide, kInfinity, "Glass", 4.9f},
      {"layer 0 only", 1, QueryTriggers::Collide, kInfinity, "Wall", 9.5f},
      {"all layers reach the ignore-ray zone", kAllLayers, QueryTriggers::Collide, kInfinity, "Zone", 1.5f},
      {"everything but 9 (a shooter's mask)", ~512, QueryTriggers::Ignore, kInfinity, "Wall", 9.5f},
      {"too short", 1, QueryTriggers::Collide, 9.0f, nullptr, 0},
      {"no layers", 0, QueryTriggers::Collide, kInfinity, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool got = Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, c.length, c.mask, c.triggers);
    // An assertion rather than an expectation, because the lines below read the hit's object,
    // which is only filled in on success.
    ASSERT_EQ(got, c.hit != nullptr) << c.what;
    if (!c.hit) continue;
    EXPECT_EQ(hit.gameObject()->name(), c.hit) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    // The ray starts at the origin along +Z, so the z of the hit point equals the distance
    // travelled.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << c.what;
    EXPECT_EQ(hit.collider->gameObject().name(), c.hit) << c.what;
  }
}

TEST_F(PhysicsTest, LineAndSphereSweep) {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  box("Roof", {0, 3.5f, 0}, {20, 1, 20});
  RaycastHit hit;
  ASSERT_TRUE(Physics::linecast({0, 2, 0}, {0, -2, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
  // This segment ends at y = 0.5, half a unit above the floor: a linecast must not look beyond its
  // end point.
  EXPECT_FALSE(Physics::linecast({0, 2, 0}, {0, 0.5f, 0}, hit));
  // A sphere of radius 0.25 from y = 1 up meets the roof (underside at 3) after 1.75.
  ASSERT_TRUE(Physics::sphereCast({0, 1, 0}, 0.25f, {0, 1, 0}, hit, 5.0f));
  EXPECT_NEAR(hit.distance, 1.75f, 2e-2f);
  EXPECT_NEAR(hit.point.y, 3.0f, 2e-2f);
  EXPECT_EQ(hit.gameObject()->name(), "Roof");
  // The same sweep cut to 1.5 falls short of the 1.75 it needs to touch the roof.
  EXPECT_FALSE(Physics::sphereCast({0, 1, 0}, 0.25f, {0, 1, 0}, hit, 1.5f));
}

// Overlap: a sphere deep inside a box overlaps it (a lens inside a rock),
// one resting against a face does not; masks and triggers as for rays, and a
// box of a rigid body's compound counts like a lone one.
TEST_F(PhysicsTest, SphereOverlapSeesShapesItIsInside) {
  box("Rock", {0, 0, 0}, {4, 4, 4});
  box("Glass", {10, 0, 0}, {4, 4, 4}, 9);
  GameObject& zone = box("Zone", {20, 0, 0}, {4, 4, 4});
  zone.getComponent<BoxCollider>()->setTrigger(true);
  // The crate has a sphere of radius 0.5 and a box reaching 1 from the centre. The probe at y =
  // 0.8 with radius 0.05 gets no lower than 0.75, outside the sphere, so only the second collider
  // can answer. Being kinematic keeps the crate from falling during the step before the checks.
  GameObject& crate = ball("Crate", {30, 0, 0});
  crate.getComponent<Rigidbody>()->setKinematic(true);
  crate.addComponent<BoxCollider>().setSize({2, 2, 2});
  struct Case {
    const char* what;
    Vec3 at;
    float radius;
    int mask;
    QueryTriggers triggers;
    bool overlaps;
  };
  // The rock's face is at z = 2. A probe at 2.05 with radius 0.1 reaches down to 1.95 and
  // overlaps; one at 2.2 reaches only 2.1 and does not. A zero radius gives no overlap even at the
  // rock's centre.
  const Case cases[] = {
      {"deep inside", {0.3f, 0.2f, 0}, 0.1f, 1, QueryTriggers::Collide, true},
      {"poking in", {0, 0, 2.05f}, 0.1f, 1, QueryTriggers::Collide, true},
      {"resting outside", {0, 0, 2.2f}, 0.1f, 1, QueryTriggers::Collide, false},
      {"layer left out", {10, 0, 0}, 0.1f, 1, QueryTriggers::Collide, false},
      {"layer 9 asked for", {10, 0, 0}, 0.1f, 1 << 9, QueryTriggers::Collide, true},
      {"trigger seen", {20, 0, 0}, 0.1f, 1, QueryTriggers::Collide, true},
      {"trigger ignored", {20, 0, 0}, 0.1f, 1, QueryTriggers::Ignore, false},
      {"inside a body's second collider", {30, 0.8f, 0}, 0.05f, 1, QueryTriggers::Collide, true},
      {"no radius", {0, 0, 0}, 0.0f, 1, QueryTriggers::Collide, false},
  };
  steps(1);
  for (const Case& c : cases)
    EXPECT_EQ(Physics::checkSphere(c.at, c.radius, c.mask, c.triggers), c.overlaps) << c.what;
}

TEST_F(PhysicsTest, BadQueriesGiveNoHitAndNoCrash) {
  // The wall stands in the path of the forward queries, so their misses come from the bad argument
  // and not from an empty scene.
  box("Wall", {0, 0, 10}, {4, 4, 1});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::raycast({nan, 0, 0}, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, nan, 1}, hit));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, nan));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
  EXPECT_FALSE(Physics::linecast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, nan, {0, 0, 1}, hit));
  // A zero radius is refused; the sweep does not turn into a plain ray, which would have hit the
  // wall.
  EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, hit));
  // A body without a collider still moves and is never hit.
  GameObject& bare = engine.create("Bare");
  Rigidbody& rb = bare.addComponent<Rigidbody>();
  rb.addForce({nan, 0, 0}, ForceMode::Impulse);
  rb.setVelocity({nan, 0, 0});
  rb.addExplosionForce(nan, {0, 0, 0}, 5);
  steps(5);
  EXPECT_TRUE(isFinite(bare.transform().position()));
  // Falling below zero shows that the NaN force, velocity and blast were dropped while gravity
  // kept acting on the body.
  EXPECT_LT(bare.transform().position().y, 0.0f);
  // A NaN pose slipped in through a local position moves nothing in the world.
  GameObject& wall = *engine.find("Wall");
  // The bad pose is held for two steps and then put right. The far ray below must find the wall's
  // face at 10 - 0.5 = 9.5 again, so nothing of the NaN may stay behind in the world.
  wall.transform().setLocalPosition({nan, 0, 10});
  steps(2);
  wall.transform().setLocalPosition({0, 0, 10});
  steps(1);
  // Even a far ray (the ray's length is cut to the world) keeps its precision.
  ASSERT_TRUE(Physics::raycast({0, 0, -5000}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-2f);
}

TEST_F(PhysicsTest, RayFromInsideAShapeSkipsIt) {
  // The character's ground ray starts inside its own capsule.
  box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& robot = engine.create("Robot");
  robot.addComponent<Rigidbody>().setConstraints(kFreezeRotation);
  auto& cap = robot.addComponent<CapsuleCollider>();
  cap.setHeight(1.6f);
  cap.setRadius(0.3f);
  cap.setCenter({0, 0.8f, 0});
  RaycastHit hit;
  // The capsule spans y = 0 to 1.6, so the start at 0.1 is inside it. The 0.2 ray ends at y =
  // -0.1, just far enough to cross the floor's top at 0.
  ASSERT_TRUE(Physics::raycast({0, 0.1f, 0}, {0, -1, 0}, hit, 0.2f));
  EXPECT_EQ(hit.gameObject()->name(), "Floor");
  // The sphere starts inside the capsule, touching the floor beneath it, and moves up where
  // nothing else stands. Neither the shape around the start nor the surface it leaves may count as
  // a hit.
  ASSERT_TRUE(Physics::sphereCast({0, 0.15f, 0}, 0.15f, {0, 1, 0}, hit, 3.0f, kAllLayers, QueryTriggers::Ignore) ==
              false);
}

// A gun on a vehicle fires from just ahead of the vehicle's own cabin: a ray
// going away from the box pieces of a body, across a wide world, must not
// come back with a hit on them far down the line.
TEST_F(PhysicsTest, RayGoingAwayFromABodysBoxesNeverHitsThem) {
  // The two far boxes stretch the world to about 300 units either way from the origin, so the rays
  // below have a long way to run.
  box("FarCorner", {300, 0, 300}, {1, 1, 1});
  box("OtherCorner", {-300, 0, -300}, {1, 1, 1});
  GameObject& car = engine.create("Car");
  car.addComponent<Rigidbody>().setMass(900);
  auto& hull = car.addComponent<BoxCollider>();
  hull.setSize({1.9f, 0.55f, 4.2f});
  hull.setCenter({0, 0.72f, 0});
  GameObject& cabin = engine.create("Cabin", &car.transform());
  auto& top = cabin.addComponent<BoxCollider>();
  top.setSize({1.5f, 0.45f, 1.9f});
  top.setCenter({0, 1.2f, -0.2f});
  int falseHits = 0;
  // 72 headings 5 degrees apart make a full turn, with two rays at each, so 144 rays are tried
  // from a slightly tilted car.
  for (int i = 0; i < 72; ++i) {
    const float heading = 5.0f * static_cast<float>(i);
    car.transform().setPositionAndRotation({140.2f, 0.74f, -135.7f}, fromEuler(-0.5f, heading, 0.8f));
    for (float side : {-0.55f, 0.55f}) {
      // In car space the cabin's front face is at z = -0.2 + 0.95 = 0.75, so a start at z = 0.82
      // is only 0.07 ahead of it. At y = 1.35 it is level with the cabin and above the hull's top
      // of 0.995.
      const Vec3 from = car.transform().transformPoint({side, 1.35f, 0.82f});
      // Each ray is yawed toward the car's centre line, so the pair would meet it about 30 units
      // ahead; for a side of 0.55 that is roughly one degree.
      const Vec3 dir = car.transform().rotation() * fromEuler(1.2f, -std::atan2(side, 30.0f) * kRad2Deg, 0) * kForward;
      RaycastHit hit;
      // A hit on the child cabin also reports the car as its object, so this one comparison covers
      // both boxes. Hits on the corner boxes are not counted.
      if (Physics::raycast(from, dir, hit) && hit.gameObject() == &car) ++falseHits;
    }
  }
  EXPECT_EQ(falseHits, 0);
}

TEST_F(PhysicsTest, GroundCheckOfExactLengthFindsRestingGroundEveryStep) {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& robot = engine.create("Robot");
  robot.transform().setPosition({0, 0.02f, 0});
  auto& rb = robot.addComponent<Rigidbody>();
  rb.setConstraints(kFreezeRotation);
  auto& cap = robot.addComponent<CapsuleCollider>();
  cap.setRadius(0.4f);
  cap.setCenter({0, 1, 0});
  steps(30);
  int misses = 0;
  for (int i = 0; i < 100; ++i) {
    // Only x is overwritten; y keeps what gravity and contact gave it. At 2 units per second, 100
    // steps cover about 4 units, well short of the floor's edge at 10.
    rb.setVelocity({2, rb.velocity().y, 0});
    steps(1);
    // The ray starts 0.1 above the object's position and is 0.1 long, so it ends exactly at that
    // position. It leaves no margin for a body that rests a hair above the floor, and yet no step
    // may miss.
    misses += Physics::raycast(robot.transform().position() + Vec3(0, 0.1f, 0), {0, -1, 0}, 0.1f) ? 0 : 1;
  }
  EXPECT_EQ(misses, 0);
}

TEST_F(PhysicsTest, TouchedObjectIsTheBodyAboveTheCollider) {
  GameObject& root = engine.create("Truck");
  root.setTag("car");
  root.addComponent<Rigidbody>().setKinematic(true);
  GameObject& chassis = engine.create("Chassis", &root.transform());
  GameObject& gun = engine.create("Gun", &chassis.transform());
  gun.transform().setLocalPosition({0, 0, 5});
  gun.addComponent<BoxCollider>();
  GameObject& post = box("Post", {3, 0, 5}, {1, 1, 1});

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Gun");
  // The collider names the exact child that was hit, while the hit's object and body come from the
  // nearest Rigidbody above it. The post has no body, so it reports itself and a null body.
  EXPECT_EQ(hit.gameObject(), &root);
  EXPECT_EQ(hit.rigidbody(), root.getComponent<Rigidbody>());
  ASSERT_TRUE(Physics::raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), &post);
  EXPECT_EQ(hit.rigidbody(), nullptr);

  // The gun turns on its mount (a turret aiming): the body's piece turns with it.
  gun.transform().setLocalScale({1, 1, 1});
  gun.getComponent<BoxCollider>()->setSize({4, 1, 1});
  steps(1);
  // At x = 1.5 the ray passes within the gun's half length of 2. After the quarter turn the gun
  // reaches only 0.5 to each side, and the same ray must miss.
  ASSERT_TRUE(Physics::raycast({1.5f, 0, 0}, {0, 0, 1}, hit));
  gun.transform().setLocalEulerAngles({0, 90, 0});  // now 4 long along Z
  steps(1);
  EXPECT_FALSE(Physics::raycast({1.5f, 0, 0}, {0, 0, 1}, hit, 20.0f));
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The gun's centre is at z = 5 and it now lies 2 either way along Z, so its near end is at 3.
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  gun.transform().setLocalEulerAngles({0, 0, 0});
  chassis.transform().setLocalEulerAngles({0, 90, 0});  // the mount turns: the gun swings to +X
  steps(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
  // The gun's centre swings to x = 5 and its length turns to Z, so the ray meets its 1-unit
  // thickness at 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  chassis.transform().setLocalEulerAngles({0, 0, 0});
  steps(1);
  // Switching the gun's collider off leaves nothing to hit; on again, it is back.
  gun.getComponent<BoxCollider>()->setEnabled(false);
  // No step runs between the switch and the query: enabling or disabling a collider has to reach
  // queries at once.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  gun.getComponent<BoxCollider>()->setEnabled(true);
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  // A kept hit reads null once its object is gone.
  engine.destroy(root);
  // The hit still holds the gun from the last successful ray. The step lets the destruction finish
  // before the kept hit is read.
  steps(1);
  EXPECT_EQ(hit.gameObject(), nullptr);
  EXPECT_EQ(hit.collider.get(), nullptr);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, HeightFieldAndMeshGround) {
  GameObject& ground = engine.create("Ground");
  ground.transform().setPosition({-10, 0, -10});
  std::vector<float> h(21 * 21);
  for (int r = 0; r < 21; ++r)
    for (int c = 0; c < 21; ++c) h[static_cast<size_t>(r * 21 + c)] = 0.1f * c;  // rises along +X
  auto& field = ground.addComponent<HeightFieldCollider>();
  // 21 samples one unit apart cover 20 units, so from (-10, -10) the field is centred on the
  // origin. Heights are stored row by row, with columns running along X.
  field.setHeights(21, 21, 1.0f, h);
  RaycastHit hit;
  for (float x : {-5.0f, 0.0f, 4.5f}) {
    ASSERT_TRUE(Physics::raycast({x, 50, 2}, {0, -1, 0}, hit)) << x;
    EXPECT_NEAR(hit.point.y, 0.1f * (x + 10), 1e-3f) << x;
    // heightAt takes coordinates local to the field, hence the 10 added to both x and z = 2. At x
    // = 4.5 the point lies midway between columns 14 and 15, so this case checks interpolation:
    // 1.45.
    EXPECT_NEAR(hit.point.y, field.heightAt(x + 10, 12), 1e-4f) << x;
    EXPECT_GT(hit.normal.y, 0.9f);
  }
  GameObject& ramp = engine.create("Ramp");
  ramp.transform().setPosition({0, 10, 30});
  // The index order makes the edge cross products point up, so the sheet faces +Y and is solid
  // from above only. It stands at z = 30, beyond the height field's edge at z = 10.
  ramp.addComponent<MeshCollider>().setTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  ASSERT_TRUE(Physics::raycast({1, 20, 31}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 10.0f, 1e-3f);
  EXPECT_EQ(hit.gameObject(), &ramp);
  // The underside of a mesh is not a surface.
  EXPECT_FALSE(Physics::raycast({1, 5, 31}, {0, 1, 0}, hit, 10.0f));
}

// ---- Bodies -------------------------------------------------------------------------------

TEST_F(PhysicsTest, AccelerationIgnoresMassForceDoesNot) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // speed after one step of a push of 10 along X
  };
  // With a push of 10 and a 0.02 s step: acceleration gives 10 * 0.02 = 0.2 at either mass, force
  // 10 / 5 * 0.02 = 0.04, impulse 10 / 5 = 2, and a velocity change the full 10.
  const Case cases[] = {
      {ForceMode::Acceleration, 1.0f, 0.2f}, {ForceMode::Acceleration, 5.0f, 0.2f},
      {ForceMode::Force, 5.0f, 0.04f},       {ForceMode::Impulse, 5.0f, 2.0f},
      {ForceMode::VelocityChange, 5.0f, 10.0f},
  };
  for (const Case& c : cases) {
    GameObject& go = engine.create("Pushed");
    Rigidbody& rb = go.addComponent<Rigidbody>();
    rb.setMass(c.mass);
    rb.setUseGravity(false);
    go.addComponent<SphereCollider>();
    rb.addForce({10, 0, 0}, c.mode);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode) << " mass " << c.mass;
    // The next case creates its sphere at the same spot, so the old one has to be gone first or
    // the two would push each other apart.
    engine.destroy(go);
    steps(1);
  }
}

TEST_F(PhysicsTest, ExplosionFallsOffWithDistance) {
  std::vector<Rigidbody*> bodies;
  for (float d : {1.0f, 2.5f, 4.0f, 6.0f}) {
    GameObject& go = engine.create("Crate");
    go.transform().setPosition({d, 0, 0});
    auto& rb = go.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    go.addComponent<SphereCollider>().setRadius(0.1f);
    // The push scales with 1 - distance / radius: at 1 of 5 it is 1000 * 0.8 = 800, at 2.5 it is
    // 500, at 4 it is 200. The velocities are read below without a step, so an impulse has to show
    // at once.
    rb.addExplosionForce(1000, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    bodies.push_back(&rb);
  }
  // Linear fall-off inside the radius, nothing outside.
  EXPECT_NEAR(bodies[0]->velocity().x, 800, 1e-2f);
  EXPECT_NEAR(bodies[1]->velocity().x, 500, 1e-2f);
  EXPECT_NEAR(bodies[2]->velocity().x, 200, 1e-2f);
  EXPECT_EQ(bodies[3]->velocity(), Vec3(0));
  // The upward modifier lifts the push.
  GameObject& go = engine.create("Lifted");
  go.transform().setPosition({2, 0, 0});
  auto& rb = go.addComponent<Rigidbody>();
  // The modifier of 2 acts as if the blast came from 2 units lower. Seen from (0, -2, 0), a body
  // at (2, 0, 0) lies 2 across and 2 up, so x and y get equal shares.
  rb.addExplosionForce(100, {0, 0, 0}, 5, 2, ForceMode::VelocityChange);
  EXPECT_NEAR(rb.velocity().y, rb.velocity().x, 1e-3f);
  EXPECT_GT(rb.velocity().y, 0.0f);
}

TEST_F(PhysicsTest, CapsuleReshapedFromYToZKeepsPlaceAndVelocity) {
  GameObject& robot = engine.create("Robot");
  robot.transform().setPosition({3, 10, -2});
  auto& rb = robot.addComponent<Rigidbody>();
  rb.setConstraints(kFreezeRotation);
  auto& cap = robot.addComponent<CapsuleCollider>();
  cap.setHeight(1.6f);
  cap.setCenter({0, 0.8f, 0});
  steps(5);
  rb.setVelocity({4, 0, 0});
  const Vec3 before = robot.transform().position();
  const Vec3 vBefore = rb.velocity();
  // Without gravity the height should stay as it was, so any vertical shift after the step would
  // come from the reshaping.
  rb.setUseGravity(false);
  cap.setAxis(Axis::Z);
  cap.setHeight(3.5f);
  cap.setCenter({0, 0.5f, 0});
  rb.interpolation = Interpolation::None;
  // Checked before stepping: the three shape changes alone must neither move the object nor reset
  // its velocity.
  EXPECT_EQ(robot.transform().position(), before);
  EXPECT_EQ(rb.velocity(), vBefore);
  steps(1);
  EXPECT_NEAR(robot.transform().position().x, before.x + 4 * 0.02f, 1e-3f);
  EXPECT_NEAR(robot.transform().position().y, before.y, 1e-3f);
  // The new shape is what rays see: 3.5 long along Z around z = -2 + 0.
  RaycastHit hit;
  // The ray comes from 10 units ahead, looking back along -Z at the capsule's new centre height,
  // so it meets the rounded end at half the length, 1.75.
  ASSERT_TRUE(Physics::raycast(robot.transform().position() + Vec3(0, 0.5f, 10), {0, 0, -1}, hit));
  EXPECT_NEAR(hit.point.z, robot.transform().position().z + 1.75f, 1e-2f);
}

TEST_F(PhysicsTest, BodiesFallRestOnGroundAndFollowTeleports) {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& b = ball("Ball", {0, 3, 0});
  auto& rb = *b.getComponent<Rigidbody>();
  rb.interpolation = Interpolation::Interpolate;
  steps(150);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
  // Code moves the object: the body follows at once.
  b.transform().setPosition({5, 2, 5});
  // One step of gravity follows the teleport, so y ends a little under 2 while x stays where the
  // code put it. A body that ignored the move would pull the object back.
  steps(1);
  EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-3f);
  EXPECT_LT(b.transform().position().y, 2.0f);
  // Drawing pose lies between the last two steps.
  engine.frame(0.01f);
  // The 0.01 s frame is half a step, so the drawn height has to lie between the teleport height of
  // 2 and the latest stepped one.
  const Vec3 drawn = rb.interpolatedPosition();
  EXPECT_LE(drawn.y, 2.0f);
  EXPECT_GE(drawn.y, b.transform().position().y - 1e-4f);
  // Gravity off: it floats.
  rb.setUseGravity(false);
  // Turning gravity off does not cancel speed already gained, so the fall is stopped by hand
  // before the height is compared.
  rb.setVelocity({0, 0, 0});
  const float y = b.transform().position().y;
  steps(10);
  EXPECT_NEAR(b.transform().position().y, y, 1e-4f);
}

TEST_F(PhysicsTest, SleepingBodyFallsWhenItsSupportGoes) {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& shelf = box("Shelf", {0, 2.5f, 0}, {2, 1, 2});
  GameObject& b = ball("Ball", {0, 3.6f, 0});
  auto& rb = *b.getComponent<Rigidbody>();
  steps(300);  // at rest long enough to sleep
  EXPECT_TRUE(rb.isSleeping());
  EXPECT_NEAR(b.transform().position().y, 3.5f, 0.05f);
  // The shelf's top is at y = 3 and the ball sleeps on it at 3.5. Removing the support has to wake
  // the body, or it would hang there instead of coming to rest on the floor at 0.5.
  engine.destroy(shelf);
  steps(100);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyMovesToItsTargetAndPushes) {
  GameObject& pusher = engine.create("Pusher");
  pusher.transform().setPosition({-3, 0.5f, 0});
  auto& kin = pusher.addComponent<Rigidbody>();
  kin.setKinematic(true);
  pusher.addComponent<BoxCollider>();
  GameObject& crate = ball("Crate", {0, 0.5f, 0});
  crate.getComponent<Rigidbody>()->setUseGravity(false);
  for (int i = 1; i <= 50; ++i) {
    // A new target is set before every step. Reaching it by movement rather than by teleport gives
    // the body a velocity of 0.1 / 0.02 = 5, which lets it shove the crate along.
    kin.movePosition({-3 + i * 0.1f, 0.5f, 0});
    steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(kin.velocity().x, 5.0f, 1e-2f);  // 0.1 per 0.02 s step
  EXPECT_GT(crate.transform().position().x, 2.5f);  // pushed ahead, not passed through
}

TEST_F(PhysicsTest, LayerMatrixStopsContacts) {
  engine.clock().fixedDeltaTime = 0.02f;
  PhysicsWorld& w = PhysicsWorld::get();
  // The pair is set as (8, 0) and read back as (0, 8): the rule has to hold in either order.
  w.ignoreLayerCollision(8, 0);
  EXPECT_FALSE(w.layersCollide(0, 8));
  EXPECT_TRUE(w.layersCollide(0, 7));
  box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& ghost = ball("Ghost", {0, 1, 0});
  // The layer changes after the collider exists, so the change must reach the shape already in the
  // world; otherwise the ghost would rest on the floor like the solid ball.
  ghost.setLayer(8);
  GameObject& solid = ball("Solid", {3, 1, 0});
  steps(50);
  EXPECT_LT(ghost.transform().position().y, -2.0f);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
}

// ---- Callbacks -----------------------------------------------------------------------------

std::vector<std::string>* gLog = nullptr;
// First contact point and normal each receiver heard, kept past the receiver's end.
std::map<std::string, std::pair<Vec3, Vec3>> gContacts;

// Records what its object hears as "receiver.kind:other" strings. With the flags set it also
// destroys or deactivates objects from inside the callback, while the engine is still delivering
// events.
class ContactProbe : public Script<ContactProbe> {
 public:
  void onTriggerEnter(Collider& other) override {
    gLog->push_back(gameObject().name() + ".trigger:" + other.gameObject().name());
    if (deactivateOnTrigger) gameObject().setActive(false);
  }
  void onCollisionEnter(const Collision& c) override {
    // The entry is written before anything is destroyed, since both names are read from live
    // objects.
    gLog->push_back(gameObject().name() + ".contact:" + c.gameObject->name());
    // A later contact of the same receiver replaces its earlier entry, and a contact without
    // points leaves the map as it was.
    if (c.contactCount > 0) gContacts[gameObject().name()] = {c.getContact(0).point, c.getContact(0).normal};
    if (destroyOnContact) engine().destroy(gameObject());
    if (destroyOther) engine().destroy(*c.gameObject);
  }
  bool deactivateOnTrigger = false, destroyOnContact = false, destroyOther = false;
};

class CallbackTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it installs physics on the engine.
    PhysicsTest::SetUp();
    gLog = &log;
    gContacts.clear();
  }
  // The log is destroyed before the engine, which belongs to the base class, so the pointer is
  // cleared here rather than left dangling.
  void TearDown() override { gLog = nullptr; }
  int count(const std::string& s) const { return static_cast<int>(std::count(log.begin(), log.end(), s)); }
  std::vector<std::string> log;
};

TEST_F(CallbackTest, TriggerEntersOncePerEntryToBothSides) {
  // The ignore-raycast layer keeps the zone out of default rays but must not stop its trigger
  // events.
  GameObject& zone = box("Zone", {0, 0, 5}, {2, 2, 2}, kIgnoreRaycastLayer);
  zone.getComponent<BoxCollider>()->setTrigger(true);
  zone.addComponent<ContactProbe>();
  GameObject& mover = engine.create("Mover");
  auto& rb = mover.addComponent<Rigidbody>();
  rb.setKinematic(true);
  mover.addComponent<SphereCollider>();
  mover.addComponent<ContactProbe>();
  for (int i = 0; i <= 100; ++i) {  // through the zone and out at 0.1 per step
    mover.transform().setPosition({0, 0, i * 0.1f});
    steps(1);
  }
  EXPECT_EQ(count("Zone.trigger:Mover"), 1);
  EXPECT_EQ(count("Mover.trigger:Zone"), 1);
  for (int i = 100; i >= 0; --i) {  // and back
    mover.transform().setPosition({0, 0, i * 0.1f});
    steps(1);
  }
  // The total is counted over both passes: one entry on the way out and one on the way back,
  // however many steps were spent inside.
  EXPECT_EQ(count("Zone.trigger:Mover"), 2);
}

TEST_F(CallbackTest, SceneryMovedByCodeMeetsTriggerZones) {
  // A waypoint mover: a collider without a body, moved along by its script.
  GameObject& waypoint = box("WayPoint", {0, 0, 5}, {1, 1, 1});
  waypoint.getComponent<BoxCollider>()->setTrigger(true);
  waypoint.addComponent<ContactProbe>();
  GameObject& mover = box("Mover", {0, 0, 0}, {1, 1, 1});
  mover.addComponent<ContactProbe>();
  GameObject& post = box("Post", {0, 0, 8}, {1, 1, 1});  // solid scenery: no contact either way
  post.addComponent<ContactProbe>();
  for (int i = 0; i <= 100; ++i) {
    mover.transform().setPosition({0, 0, i * 0.1f});
    steps(1);
  }
  EXPECT_EQ(count("Mover.trigger:WayPoint"), 1);
  EXPECT_EQ(count("WayPoint.trigger:Mover"), 1);
  // The mover passes right through the post. Two solid colliders without bodies make no contact
  // events, unlike the pair in which one is a trigger.
  EXPECT_EQ(count("Post.contact:Mover") + count("Mover.contact:Post"), 0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, -5}, {0, 0, 1}, hit, kInfinity, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject(), &post);  // the mover is past it, at z = 10
}

TEST_F(CallbackTest, ContactEnterWithPointsAndSafeDestruction) {
  GameObject& floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  floor.addComponent<ContactProbe>();
  GameObject& missile = ball("Missile", {0, 2, 0});
  missile.addComponent<ContactProbe>().destroyOnContact = true;
  GameObject& other = ball("Other", {4, 2, 0});
  other.addComponent<ContactProbe>().destroyOther = true;  // destroys what it lands on
  missile.getComponent<Rigidbody>()->setVelocity({0, -20, 0});
  // Stops at the first contact, so the counts below are taken right after the event. The limit of
  // 30 steps keeps a missed contact from looping forever.
  for (int i = 0; i < 30 && count("Missile.contact:Floor") == 0; ++i) steps(1);
  ASSERT_EQ(count("Missile.contact:Floor"), 1);
  // The missile destroys itself in its own callback, yet the floor must still hear of the contact,
  // whichever side is told first.
  EXPECT_EQ(count("Floor.contact:Missile"), 1);
  // Each side's normal points out of the other, toward itself.
  EXPECT_NEAR(gContacts["Missile"].first.y, 0.0f, 0.3f);
  EXPECT_GT(gContacts["Missile"].second.y, 0.9f);
  EXPECT_LT(gContacts["Floor"].second.y, -0.9f);
  // Both sides are given the very same point; only the normal is flipped.
  EXPECT_EQ(gContacts["Missile"].first, gContacts["Floor"].first);
  steps(40);
  // "Other" destroyed the floor when it landed; nothing crashed, contacts stay single.
  EXPECT_EQ(count("Other.contact:Floor"), 1);
  EXPECT_EQ(engine.find("Floor"), nullptr);
  EXPECT_EQ(engine.find("Missile"), nullptr);
}

TEST_F(CallbackTest, DeactivatingInsideATriggerCallbackIsSafe) {
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4});
  zone.getComponent<BoxCollider>()->setTrigger(true);
  zone.addComponent<ContactProbe>().deactivateOnTrigger = true;
  for (int i = 0; i < 3; ++i) {
    // The balls sit at x = -0.5, 0 and 0.5, all well inside the zone, so their entries fall due
    // together and the first one switches the zone off while others are pending.
    GameObject& b = ball("Ball" + std::to_string(i), {static_cast<float>(i) * 0.5f - 0.5f, 0, 0});
    b.getComponent<Rigidbody>()->setUseGravity(false);
    b.addComponent<ContactProbe>();
  }
  steps(2);
  // The zone switched itself off on its first entry; the others saw nothing of it after.
  EXPECT_EQ(count("Zone.trigger:Ball0") + count("Zone.trigger:Ball1") + count("Zone.trigger:Ball2"), 1);
  EXPECT_FALSE(zone.activeSelf());
}

}  // namespace
}  // namespace eng
