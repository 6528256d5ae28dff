// The shooter gallery: 60 ground shooters turning to the player and casting a
// ray every 0.5 s, 20 missiles alive as small rigid bodies launched by impulse
// and removed on first contact (a new one is launched for each), 400 static
// boxes on a ground plane, one player capsule; 50 Hz physics, 60 Hz frames.
// Figures: one physics tick with its frame work, and the whole 3000-tick run,
// with the motions Bullet swept for continuous collision (the missiles').
#include <benchmark/benchmark.h>

#include <cmath>

#include "HeapCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/Layers.h"

namespace {

using namespace eng;

// Set by buildGallery for the newest engine; the shooters and the launcher both cope with it being
// empty.
Ref<Transform> gPlayer;
// Shared by all engines in the process; only the 3000-tick benchmark zeroes them, at the start of
// each run.
long long gShots = 0, gHits = 0, gMissileHits = 0;

class GalleryWalker : public Script<GalleryWalker> {
 public:
  void fixedUpdate() override {
    // The commanded direction turns at 0.3 rad/s, a full turn in about 21 s; unobstructed, 4 m/s
    // gives a circle of radius 4 / 0.3 = 13.3 m. The vertical speed is passed through so that
    // gravity still acts.
    const float t = static_cast<float>(Time::time()) * 0.3f;
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    const Vec3 v = rb->velocity();
    rb->setVelocity({std::cos(t) * 4, v.y, std::sin(t) * 4});
  }
};

class GalleryShooter : public Script<GalleryShooter> {
 public:
  void update() override {
    Transform* p = gPlayer.get();
    if (!p) return;
    Transform& t = transform();
    // Feet to feet: the ray starts 1.2 m up and keeps this direction, so it arrives 1.2 m above
    // the player's feet, within the 1.6 m capsule. Only the turn drops y, which keeps the shooter
    // upright.
    const Vec3 to = p->position() - t.position();
    t.setRotation(lookRotation(Vec3(to.x, 0, to.z)));
    if (Time::time() > next) {
      // Counted from now, not from the last due time, so two shots are never less than 0.5 s
      // apart.
      next = Time::time() + 0.5;
      ++gShots;
      RaycastHit hit;
      if (Physics::raycast(t.position() + Vec3(0, 1.2f, 0), to, hit, 200, ~game::layers::kEnemyShotIgnored) && hit.gameObject() == &p->gameObject())
        ++gHits;
    }
  }
  double next = 0;
};

class GalleryMissile : public Script<GalleryMissile> {
 public:
  // With mass 1 the impulse of 30 gives 30 m/s along the rotation passed to instantiate, which is
  // how the launcher aims.
  void start() override { gameObject().getComponent<Rigidbody>()->addForce(transform().forward() * 30.0f, ForceMode::Impulse); }
  void onCollisionEnter(const Collision&) override {
    // Should more contacts be reported after the first, the missile is still counted and destroyed
    // once.
    if (done) return;
    done = true;
    ++gMissileHits;
    engine().destroy(gameObject());
  }
  bool done = false;
};

// Keeps 20 missiles in the air, each launched from a shooter toward the player.
class GalleryLauncher : public Script<GalleryLauncher> {
 public:
  void update() override {
    // A destroyed missile leaves its Ref empty; dropping those first makes the loop below launch
    // just the shortfall.
    live.erase(std::remove_if(live.begin(), live.end(), [](const Ref<GameObject>& m) { return !m; }), live.end());
    while (live.size() < 20) {
      // Each launch steps about 137.5 degrees round a 40 m circle. The angle comes from a counter,
      // so every new launcher repeats the same sequence.
      const float a = static_cast<float>(next++) * 2.3999f;
      const Vec3 from{std::cos(a) * 40, 2.0f, std::sin(a) * 40};
      const Vec3 aim = gPlayer ? gPlayer->position() + Vec3(0, 1, 0) : Vec3(0, 1, 0);
      live.push_back(&engine().instantiate(*missile, from, lookRotation(aim - from)));
    }
  }
  Ref<GameObject> missile;
  std::vector<Ref<GameObject>> live;
  int next = 0;
};

void buildGallery(Engine& e) {
  installPhysics(e);
  GameObject& ground = e.create("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({200, 1, 200});
  for (int i = 0; i < 400; ++i) {
    GameObject& b = e.create("Box");
    b.transform().setPosition({(i % 20 - 9.5f) * 9.0f + 4.5f, 1.0f, (i / 20 - 9.5f) * 9.0f + 4.5f});
    b.addComponent<BoxCollider>().setSize({2, 2, 2});
  }
  for (int i = 0; i < 60; ++i) {
    GameObject& s = e.create("Shooter");
    s.setTag("Enemy");
    const float a = static_cast<float>(i) * 2 * kPi / 60;
    s.transform().setPosition({std::cos(a) * 60, 0, std::sin(a) * 60});
    auto& c = s.addComponent<CapsuleCollider>();
    c.setHeight(1.8f);
    c.setCenter({0, 0.9f, 0});
    // Staggers the first shots: shooter 30 waits until 0.25 s, so the 60 rays do not all fall in
    // one frame.
    s.addComponent<GalleryShooter>().next = i * 0.5 / 60;
  }
  GameObject& player = e.create("Player");
  player.setTag("Player");
  player.transform().setPosition({4, 0.05f, 0});
  auto& rb = player.addComponent<Rigidbody>();
  rb.setConstraints(kFreezeRotation);
  rb.setMass(80);
  auto& cap = player.addComponent<CapsuleCollider>();
  cap.setHeight(1.6f);
  cap.setRadius(0.4f);
  cap.setCenter({0, 0.8f, 0});
  player.addComponent<GalleryWalker>();
  gPlayer = &player.transform();
  GameObject& tmpl = e.createTemplate("Missile");
  auto& mrb = tmpl.addComponent<Rigidbody>();
  mrb.setMass(1);
  mrb.setUseGravity(false);
  // At 30 m/s a missile moves 0.6 m per tick, twice its 0.3 m diameter, so unswept it could pass a
  // surface between ticks.
  mrb.continuousCollision = true;
  tmpl.addComponent<SphereCollider>().setRadius(0.15f);
  tmpl.addComponent<GalleryMissile>();
  e.create("Launcher").addComponent<GalleryLauncher>().missile = &tmpl;
}

// One physics tick and the frame that carries it (a 50 Hz frame).
void BM_ShooterGalleryTick(benchmark::State& state) {
  Log::setEcho(false);
  Engine e;
  buildGallery(e);
  for (int i = 0; i < 300; ++i) e.frame(1.0f / 60);
  // Baselines follow 5 s of warm-up. The swept count is static and outlives an engine, so only its
  // difference is meaningful.
  const long long before = bench::heapAllocations();
  const long long steps = PhysicsWorld::get().steps();
  const long long swept = PhysicsWorld::sweptMotions();
  for (auto _ : state) e.frame(0.02f);
  state.counters["ticks"] = static_cast<double>(PhysicsWorld::get().steps() - steps);
  state.counters["ccd_clamped_motions"] = static_cast<double>(PhysicsWorld::sweptMotions() - swept);
  state.counters["allocs_per_tick"] =
      static_cast<double>(bench::heapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShooterGalleryTick)->Unit(benchmark::kMicrosecond);

// The whole run: 3000 physics ticks at 60 frames per second.
void BM_ShooterGallery3000Ticks(benchmark::State& state) {
  Log::setEcho(false);
  for (auto _ : state) {
    // Building and destroying the engine is inside the timed loop and so part of the result. The
    // 3000 steps are 60 s of play.
    Engine e;
    buildGallery(e);
    gShots = gHits = gMissileHits = 0;
    const long long swept = PhysicsWorld::sweptMotions();
    while (PhysicsWorld::get().steps() < 3000) e.frame(1.0f / 60);
    // Assigned, not summed, so the counters show the last of the three runs.
    state.counters["ccd_clamped_motions"] = static_cast<double>(PhysicsWorld::sweptMotions() - swept);
    state.counters["shots"] = static_cast<double>(gShots);
    state.counters["shots_on_player"] = static_cast<double>(gHits);
    state.counters["missile_hits"] = static_cast<double>(gMissileHits);
  }
  state.counters["us_per_tick"] = benchmark::Counter(3000.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShooterGallery3000Ticks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
