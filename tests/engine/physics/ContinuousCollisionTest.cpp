// Fast bodies against thin walls and the ground: a body of one convex collider
// that asks for continuous collision touches what lies in its path however
// fast it flies, and stays on the near side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {
namespace {

// The first contact a shot makes, and where the shot was then.
class FirstContact : public Script<FirstContact> {
 public:
  void onCollisionEnter(const Collision& c) override {
    if (!touched.empty()) return;
    touched = c.gameObject->name();
    at = transform().position();
  }
  std::string touched;
  Vec3 at{0};
};

enum class Target { ThinWall, BoxGround, FieldGround };

struct Shot {
  Target target;
  float speed;  // m/s
  float down;   // degrees below the horizontal
};

struct Outcome {
  bool touched = false;   // the first contact was with the target
  bool nearSide = false;  // at that contact and a little later, at most half its radius into the surface
  std::string detail;
};

class CcdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    installPhysics(engine);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.02f);
  }
  GameObject& box(const std::string& name, const Vec3& pos, const Vec3& size) {
    GameObject& go = engine.create(name);
    go.transform().setPosition(pos);
    go.addComponent<BoxCollider>().setSize(size);
    return go;
  }
  // A bazooka missile's body: 1 kg, no gravity, a sphere of 0.18 m.
  static constexpr float kRadius = 0.18f;
  GameObject& shot(const Vec3& from, const Vec3& velocity, bool continuous) {
    GameObject& go = engine.create("Shot");
    go.transform().setPosition(from);
    auto& rb = go.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.continuousCollision = continuous;
    go.addComponent<SphereCollider>().setRadius(kRadius);
    go.addComponent<FirstContact>();
    rb.setVelocity(velocity);
    return go;
  }
  // A rolling field on the map's grid (15 m between samples), its corner at (-150, -150).
  GameObject& field() {
    const int n = 21;
    std::vector<float> h(static_cast<size_t>(n * n));
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        h[static_cast<size_t>(r * n + c)] = 2.0f * std::sin(static_cast<float>(c) * 0.7f) * std::cos(static_cast<float>(r) * 0.5f);
    GameObject& ground = engine.create("Field");
    ground.transform().setPosition({-150, 0, -150});
    ground.addComponent<HeightFieldCollider>().setHeights(n, n, 15.0f, h);
    return ground;
  }

  Outcome fire(const Shot& s, bool continuous, int index) {
    const float a = s.down * kDeg2Rad;
    const Vec3 dir{0, -std::sin(a), std::cos(a)};
    // The start's distance varies from shot to shot, so that the steps fall
    // differently about the surface each time.
    const float lead = 3.0f + 0.37f * static_cast<float>(index % 7);
    GameObject* target = nullptr;
    HeightFieldCollider* heights = nullptr;
    Vec3 aim{0};
    if (s.target == Target::ThinWall) {
      target = &box("Wall", {0, 0, 20.05f}, {30, 200, 0.1f});  // 0.1 m thick, near face at z = 20
      aim = {0, 0, 20};
    } else if (s.target == Target::BoxGround) {
      target = &box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    } else {
      target = &field();
      heights = target->getComponent<HeightFieldCollider>();
      aim = {7, heights->heightAt(157, 163), 13};
    }
    auto groundAt = [&](const Vec3& p) { return heights ? heights->heightAt(p.x + 150, p.z + 150) : 0.0f; };
    GameObject& go = shot(aim - dir * lead, dir * s.speed, continuous);
    const auto* probe = go.getComponent<FirstContact>();
    steps(static_cast<int>(std::ceil(lead / s.speed / 0.02f)) + 10);
    Outcome o;
    const Vec3 end = go.transform().position();
    o.touched = probe->touched == target->name();
    const float slack = kRadius * 0.5f;
    if (s.target == Target::ThinWall)
      o.nearSide = probe->at.z < 20 - slack && end.z < 20 - slack;
    else
      o.nearSide = probe->at.y > groundAt(probe->at) + slack && end.y > groundAt(end) + slack;
    static const char* names[] = {"thin wall", "box ground", "height-field ground"};
    o.detail = std::string(names[static_cast<int>(s.target)]) + " at " + std::to_string(static_cast<int>(s.speed)) +
               " m/s, " + std::to_string(static_cast<int>(s.down)) + " deg down: first touched '" + probe->touched +
               "' at y " + std::to_string(probe->at.y) + " z " + std::to_string(probe->at.z) + ", ended at y " +
               std::to_string(end.y) + " z " + std::to_string(end.z);
    engine.destroy(go);
    engine.destroy(*target);
    steps(1);
    return o;
  }

  Engine engine;
};

std::vector<Shot> shotTable() {
  std::vector<Shot> out;
  for (float speed : {20.0f, 45.0f, 70.0f, 95.0f, 120.0f}) {
    for (float down : {0.0f, 25.0f, 45.0f, 70.0f}) out.push_back({Target::ThinWall, speed, down});
    for (float down : {10.0f, 25.0f, 45.0f, 70.0f}) {
      out.push_back({Target::BoxGround, speed, down});
      out.push_back({Target::FieldGround, speed, down});
    }
  }
  return out;
}

TEST_F(CcdTest, FastShotsTouchThinWallsAndTheGroundAndStopShort) {
  const std::vector<Shot> table = shotTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const Outcome o = fire(table[i], true, static_cast<int>(i));
    EXPECT_TRUE(o.touched) << o.detail;
    EXPECT_TRUE(o.nearSide) << o.detail;
  }
  // The same shots without continuous collision: fast ones pass through, so
  // the table above does test the sweep.
  int through = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const Outcome o = fire(table[i], false, static_cast<int>(i));
    through += (o.touched && o.nearSide) ? 0 : 1;
  }
  EXPECT_GT(through, 0);
}

// Bullet counts every motion it sweeps; the count rises for the bodies that
// get continuous collision, and only for those.
TEST_F(CcdTest, BulletSweepsTheBodiesThatAskAndHaveOneConvexShape) {
  struct Case {
    const char* what;
    bool continuous;
    float speed;
    void (*shape)(GameObject&);
    bool swept;
  };
  const Case cases[] = {
      {"fast sphere", true, 60, [](GameObject& g) { g.addComponent<SphereCollider>().setRadius(0.18f); }, true},
      {"fast capsule off its pivot", true, 60,
       [](GameObject& g) {
         auto& c = g.addComponent<CapsuleCollider>();
         c.setHeight(1.8f);
         c.setCenter({0, 0.9f, 0});
       },
       true},
      {"fast box", true, 60, [](GameObject& g) { g.addComponent<BoxCollider>().setSize({0.3f, 0.3f, 1.2f}); }, true},
      {"fast sphere that does not ask", false, 60, [](GameObject& g) { g.addComponent<SphereCollider>(); }, false},
      {"slow sphere (a step shorter than half its radius)", true, 2,
       [](GameObject& g) { g.addComponent<SphereCollider>().setRadius(0.18f); }, false},
      {"fast body of two colliders", true, 60,
       [](GameObject& g) {
         g.addComponent<SphereCollider>().setRadius(0.18f);
         g.addComponent<BoxCollider>().setSize({0.1f, 0.1f, 0.1f});
       },
       false},
  };
  for (const Case& c : cases) {
    GameObject& go = engine.create("Flyer");
    auto& rb = go.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.continuousCollision = c.continuous;
    c.shape(go);
    rb.setVelocity({0, 0, c.speed});
    steps(1);
    const long long before = PhysicsWorld::sweptMotions();
    steps(10);
    const long long swept = PhysicsWorld::sweptMotions() - before;
    if (c.swept)
      EXPECT_GE(swept, 10) << c.what;
    else
      EXPECT_EQ(swept, 0) << c.what;
    engine.destroy(go);
    steps(1);
  }
}

// A body changes between being its one shape and a compound as colliders come
// and go; its pose carries across, and so does continuous collision, which
// may also be asked for in flight.
TEST_F(CcdTest, SecondColliderComingAndGoingKeepsThePose) {
  GameObject& go = engine.create("Flyer");
  go.transform().setPosition({1, 2, 3});
  auto& rb = go.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  auto& cap = go.addComponent<CapsuleCollider>();
  cap.setCenter({0, 1, 0});
  rb.setVelocity({0, 0, 40});
  steps(2);
  long long before = PhysicsWorld::sweptMotions();
  rb.continuousCollision = true;
  steps(3);
  EXPECT_GE(PhysicsWorld::sweptMotions() - before, 3);
  EXPECT_NEAR(go.transform().position().z, 3 + 5 * 0.8f, 1e-3f);
  EXPECT_NEAR(go.transform().position().y, 2.0f, 1e-4f);
  EXPECT_EQ(rb.bulletFramePosition(), Vec3(0, 1, 0));

  GameObject& fin = engine.create("Fin", &go.transform());
  fin.transform().setLocalPosition({0, 0, -1});
  auto& finBox = fin.addComponent<BoxCollider>();
  finBox.setSize({0.1f, 0.5f, 0.5f});
  before = PhysicsWorld::sweptMotions();
  const Vec3 was = go.transform().position();
  steps(5);
  EXPECT_EQ(PhysicsWorld::sweptMotions(), before);  // a compound is not swept
  EXPECT_NEAR(go.transform().position().z, was.z + 5 * 0.8f, 1e-3f);
  EXPECT_NEAR(go.transform().position().y, 2.0f, 1e-4f);
  EXPECT_EQ(rb.bulletFramePosition(), Vec3(0));

  finBox.setEnabled(false);
  before = PhysicsWorld::sweptMotions();
  steps(5);
  EXPECT_GE(PhysicsWorld::sweptMotions() - before, 5);
  EXPECT_NEAR(go.transform().position().z, was.z + 10 * 0.8f, 1e-3f);
  EXPECT_NEAR(go.transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(go.transform().position().y, 2.0f, 1e-4f);
  // Rays see the capsule around its centre, 1 m above the pivot.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(go.transform().position() + Vec3(5, 1, 0), {-1, 0, 0}, hit));
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-2f);
}

// A body whose shape sits off its pivot turns about the shape's centre; the
// object's pose follows from it and is what the body reports.
TEST_F(CcdTest, BodyTurnsAboutItsShapesCentre) {
  GameObject& go = engine.create("Crate");
  auto& rb = go.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  auto& b = go.addComponent<BoxCollider>();
  b.setSize({1, 1, 1});
  b.setCenter({0, 2, 0});
  rb.angularDrag = 0.0f;
  rb.setAngularVelocity({0, 0, kPi});  // half a turn a second about Z
  steps(50);
  // Half a turn about the centre at (0, 2, 0): the pivot is now at (0, 4, 0), upside down.
  EXPECT_NEAR(go.transform().position().x, 0.0f, 2e-2f);
  EXPECT_NEAR(go.transform().position().y, 4.0f, 2e-2f);
  EXPECT_NEAR(std::fabs(go.transform().rotation().z), 1.0f, 1e-2f);
  EXPECT_NEAR(glm::length(rb.position() - go.transform().position()), 0.0f, 1e-4f);
  Vec3 lo, hi;
  b.bounds(lo, hi);
  EXPECT_NEAR((lo.y + hi.y) * 0.5f, 2.0f, 2e-2f);
}

}  // namespace
}  // namespace eng
