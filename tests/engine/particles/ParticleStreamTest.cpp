/*
 * Runs particle streams inside a real engine, one time step after another, and checks how many
 * particles live, where they fly and what they hit. The fixture installs physics and particles
 * before a test creates its objects. For collisions, one script sits on the stream and fetches the
 * hit details, while another sits on the struck object and notes who hit it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

// Sits on the stream and reads its hits, as an impact-effect script would.
class HitReader : public Script<HitReader> {
 public:
  void onParticleCollision(GameObject& other) override {
    ++calls;
    gameObject().getComponent<ParticleStream>()->getCollisionEvents(other, events);
    if (!events.empty()) lastPoint = events.front().intersection;
    lastOther = other.name();
  }
  std::vector<ParticleCollisionEvent> events;
  Vec3 lastPoint{0};
  std::string lastOther;
  int calls = 0;
};

class HitTaker : public Script<HitTaker> {
 public:
  // Here the argument is the object that carries the stream, not the one that was struck.
  void onParticleCollision(GameObject& other) override { from = other.name(), ++calls; }
  std::string from;
  int calls = 0;
};

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    installPhysics(engine);
    installParticles(engine);
  }
  Engine engine;
};

TEST_F(ParticleTest, EmitsAtRateAndDiesAtLifetime) {
  GameObject& go = engine.create("Gun");
  auto& s = go.addComponent<ParticleStream>();
  s.rateOverTime = 10;
  s.startLifetime = 0.5f;
  s.shape = EmitShape::Point;
  s.startSpeed = 4;
  EXPECT_TRUE(s.isPlaying());  // plays when it becomes active
  // Twenty steps of 0.05 s make one second, twice the lifetime, so births and deaths have evened
  // out.
  for (int i = 0; i < 20; ++i) engine.frame(0.05f);
  // 10 per second living 0.5 s: about five alive, all ahead along +Z within 2 m.
  EXPECT_NEAR(static_cast<int>(s.particleCount()), 5, 1);
  for (const Particle& p : s.particles()) {
    EXPECT_GT(p.position.z, 0.0f);
    EXPECT_LE(p.position.z, 2.0f + 1e-3f);
    EXPECT_LT(p.age, p.lifetime);
  }
  s.stop();
  EXPECT_FALSE(s.isEmitting());
  // Another second outlasts the 0.5 s that a remaining particle can live.
  for (int i = 0; i < 20; ++i) engine.frame(0.05f);
  EXPECT_EQ(s.particleCount(), 0u);
  s.rateOverTime = 0;
  s.play();
  for (int i = 0; i < 20; ++i) engine.frame(0.05f);
  EXPECT_EQ(s.particleCount(), 0u);
}

TEST_F(ParticleTest, OneShotBurstEndsAndRestarts) {
  GameObject& go = engine.create("Impact");
  auto& s = go.addComponent<ParticleStream>();
  s.looping = false;
  s.duration = 0.2f;
  s.rateOverTime = 0;
  s.burstCount = 12;
  s.startLifetime = 0.3f;
  s.shape = EmitShape::Sphere;
  engine.frame(0.0f);  // plays on its first frame, with the fields the scene set
  EXPECT_EQ(s.particleCount(), 12u);
  // Half a second covers both the 0.2 s duration and the 0.3 s lifetime, so the burst has ended
  // and died out.
  for (int i = 0; i < 10; ++i) engine.frame(0.05f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.particleCount(), 0u);
  s.restart();
  EXPECT_TRUE(s.isPlaying());
  // The new burst is out at once, with no frame in between.
  EXPECT_EQ(s.particleCount(), 12u);
}

TEST_F(ParticleTest, HitsReportPointsToBothSides) {
  GameObject& wall = engine.create("Enemy");
  wall.transform().setPosition({0, 0, 10});
  wall.addComponent<BoxCollider>().setSize({4, 4, 1});
  auto& taker = wall.addComponent<HitTaker>();
  GameObject& gun = engine.create("Bullets");
  auto& s = gun.addComponent<ParticleStream>();
  s.shape = EmitShape::Point;
  s.rateOverTime = 20;
  s.startSpeed = 50;
  s.startLifetime = 2;
  s.collision = true;
  auto& reader = gun.addComponent<HitReader>();
  reader.events.reserve(8);
  // At 50 m/s the near face, 10 - 0.5 = 9.5 m away, is reached in 0.19 s, well inside these 0.5 s.
  for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60);
  ASSERT_GT(reader.calls, 0);
  EXPECT_EQ(reader.lastOther, "Enemy");
  EXPECT_EQ(taker.from, "Bullets");
  EXPECT_EQ(taker.calls, reader.calls);
  ASSERT_FALSE(reader.events.empty());
  EXPECT_NEAR(reader.lastPoint.z, 9.5f, 1e-3f);
  EXPECT_NEAR(reader.events.front().normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(reader.events.front().collider.get(), wall.getComponent<BoxCollider>());
  // The particles that hit died there: none got past the wall.
  for (const Particle& p : s.particles()) EXPECT_LT(p.position.z, 9.5f + 1e-2f);
  // Hits on a collider below a body report the body's object.
  GameObject& truck = engine.create("Truck");
  // Being kinematic keeps the truck from falling, so the door stays in the line of fire at z = 5.
  truck.addComponent<Rigidbody>().setKinematic(true);
  GameObject& part = engine.create("Door", &truck.transform());
  part.transform().setPosition({0, 0, 5});
  part.addComponent<BoxCollider>().setSize({4, 4, 1});
  for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60);
  EXPECT_EQ(reader.lastOther, "Truck");
  EXPECT_NEAR(reader.lastPoint.z, 4.5f, 1e-3f);
  // The door now stops the stream short of the wall, and shots that were already beyond it have
  // long landed, so the wall has no current hits.
  EXPECT_EQ(s.getCollisionEvents(wall, reader.events), 0);
}

}  // namespace
}  // namespace eng
