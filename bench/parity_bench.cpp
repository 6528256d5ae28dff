// The parity scene: the shooter gallery exactly as the Bullet-alone reference
// program builds it, on our engine, so that the two can be timed on the same
// work. 400 static boxes and 60 shooters come from a layout file; a capsule
// player walks the ±60 m street loop at 6 m/s; every frame each shooter turns
// toward the player and every 0.5 s (from its own first timer) casts a segment
// that ends at the player; 20 sphere missiles (r 0.2 m, 1 kg, 30 m/s), launched
// from the shooters in turn, leave the world on their first touch and are
// relaunched; 50 Hz physics in 60 Hz frames, 3000 ticks; continuous collision
// on for every moving body.
//
// It prints RESULT lines with the same keys as the reference, so one script
// reads both. Flags: --layout=FILE  --ticks=N  --ccd=on|off
// --rays=bullet|box (box: our own exact box test for scenery, the shipped
// default; bullet: Bullet's own ray test for every shape). The ground is a
// 4000 x 2 x 4000 box, as the reference's --ground=box.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HeapCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <LinearMath/btAlignedAllocator.h>

#ifndef TRIMORPH_BENCH_DIR
#define TRIMORPH_BENCH_DIR "."
#endif

namespace {

using namespace eng;

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

constexpr int kMissiles = 20;
constexpr float kMissileSpeed = 30.0f;
constexpr float kPlayerSpeed = 6.0f;
constexpr double kRayInterval = 0.5;
constexpr float kDamp = 0.1f;  // the reference's linear and angular damping per second

struct Options {
  std::string layout = TRIMORPH_BENCH_DIR "/parity_layout.txt";
  int ticks = 3000;
  bool ccd = true;
  bool bulletRays = true;
};

struct Box {
  Vec3 half, centre;
};
struct ShooterSpot {
  Vec3 origin;
  double firstRay;
};

struct Counters {
  long rays = 0, raysOnPlayer = 0, spawned = 0, contactFrees = 0;
  int alive = 0;
  int reported = 0;  // missiles that hit in the last step, still counted alive for one tick
  long long tickStart = 0;
  std::vector<long long> tickNs;
};
Counters gCount;
Ref<Transform> gPlayer;

// Marks the start of each physics tick: created first, so its fixedUpdate runs
// before every other one.
class TickStart : public Script<TickStart> {
 public:
  void fixedUpdate() override { gCount.tickStart = nowNs(); }
};

// Marks the end of each tick: an extra subsystem steps after the physics world
// has stepped and raised its contact callbacks.
class TickEnd : public Subsystem {
 public:
  SubsystemSlot slot() const override { return SubsystemSlot::Extra; }
  void simulate(float) override { gCount.tickNs.push_back(nowNs() - gCount.tickStart); }
};

class ParityWalker : public Script<ParityWalker> {
 public:
  void fixedUpdate() override {
    const Vec3 p = transform().position();
    Vec3 d{points[next].x - p.x, 0, points[next].z - p.z};
    if (glm::length(d) < 1.0f) {
      next = (next + 1) % 4;
      d = Vec3{points[next].x - p.x, 0, points[next].z - p.z};
    }
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    const Vec3 want = normalizeOrZero(d) * kPlayerSpeed;
    rb->setVelocity({want.x, rb->velocity().y, want.z});
  }
  Vec3 points[4] = {{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}};
  int next = 1;
};

class ParityShooter : public Script<ParityShooter> {
 public:
  void fixedUpdate() override {
    timer -= Time::fixedDeltaTime();
    if (timer > 0.0) return;
    timer += kRayInterval;
    Transform* p = gPlayer.get();
    ++gCount.rays;
    RaycastHit hit;
    if (Physics::linecast(transform().position() + Vec3(0, 1.5f, 0), p->position(), hit) &&
        hit.gameObject() == &p->gameObject())
      ++gCount.raysOnPlayer;
  }
  void update() override {
    const Vec3 to = gPlayer->position() - transform().position();
    if (to.x * to.x + to.z * to.z > 1e-4f) transform().setRotation(lookRotation(Vec3(to.x, 0, to.z)));
  }
  double timer = 0;
};

class ParityMissile : public Script<ParityMissile> {
 public:
  void onCollisionEnter(const Collision&) override {
    if (done) return;
    done = true;
    ++gCount.reported;
    ++gCount.contactFrees;
    engine().destroy(gameObject());
  }
  bool done = false;
};

// Keeps 20 missiles alive, launched from the shooters in turn at the player.
class ParityLauncher : public Script<ParityLauncher> {
 public:
  void fixedUpdate() override {
    while (gCount.alive < kMissiles) {
      const Vec3 from = shooters[static_cast<size_t>(turn++) % shooters.size()]->position() + Vec3(0, 2, 0);
      const Vec3 dir = normalizeOrZero(normalizeOrZero(gPlayer->position() - from) + Vec3(0, 0.15f, 0));
      GameObject& m = engine().instantiate(*missile, from, Quat(1, 0, 0, 0));
      m.getComponent<Rigidbody>()->setVelocity(dir * kMissileSpeed);
      ++gCount.alive;
      ++gCount.spawned;
    }
    // As in the reference, a missile's hit is taken into account one tick
    // after the step that found it: its place is refilled a tick later.
    gCount.alive -= gCount.reported;
    gCount.reported = 0;
  }
  Ref<GameObject> missile;
  std::vector<Transform*> shooters;
  int turn = 0;
};

bool readLayout(const std::string& path, std::vector<Box>& boxes, std::vector<ShooterSpot>& shooters) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind;
    int k;
    s >> kind >> k;
    if (kind == "building") {
      Box b;
      s >> b.half.x >> b.half.y >> b.half.z >> b.centre.x >> b.centre.y >> b.centre.z;
      boxes.push_back(b);
    } else if (kind == "shooter") {
      ShooterSpot p;
      s >> p.origin.x >> p.origin.y >> p.origin.z >> p.firstRay;
      shooters.push_back(p);
    }
  }
  return !boxes.empty() && !shooters.empty();
}

void build(Engine& e, const Options& opt, const std::vector<Box>& boxes, const std::vector<ShooterSpot>& spots) {
  PhysicsWorld& world = installPhysics(e);
  world.setGravity({0, -9.8f, 0});
  world.setExactBoxRays(!opt.bulletRays);
  e.addSubsystem(std::make_unique<TickEnd>());
  e.create("TickStart").addComponent<TickStart>();
  GameObject& ground = e.create("Ground");
  ground.transform().setPosition({0, -1, 0});
  ground.addComponent<BoxCollider>().setSize({4000, 2, 4000});
  for (const Box& b : boxes) {
    GameObject& go = e.create("Building");
    go.transform().setPosition(b.centre);
    auto& c = go.addComponent<BoxCollider>();
    c.setSize(b.half * 2.0f);
    c.friction = 0.5f;
  }
  GameObject& player = e.create("Player");
  player.transform().setPosition({-60, 1, -60});
  auto& cap = player.addComponent<CapsuleCollider>();
  cap.setRadius(0.4f);
  cap.setHeight(1.8f);
  cap.friction = 0.5f;
  auto& rb = player.addComponent<Rigidbody>();
  rb.setMass(80);
  rb.setConstraints(kFreezeRotation);
  rb.drag = rb.angularDrag = kDamp;
  rb.continuousCollision = opt.ccd;
  player.addComponent<ParityWalker>();
  gPlayer = &player.transform();

  GameObject& tmpl = e.createTemplate("Missile");
  auto& ms = tmpl.addComponent<SphereCollider>();
  ms.setRadius(0.2f);
  ms.friction = 0.5f;
  auto& mrb = tmpl.addComponent<Rigidbody>();
  mrb.setMass(1);
  mrb.drag = mrb.angularDrag = kDamp;
  mrb.continuousCollision = opt.ccd;
  tmpl.addComponent<ParityMissile>();

  auto& launcher = e.create("Launcher").addComponent<ParityLauncher>();
  launcher.missile = &tmpl;
  for (const ShooterSpot& s : spots) {
    GameObject& go = e.create("Shooter");
    go.transform().setPosition(s.origin);
    go.addComponent<ParityShooter>().timer = s.firstRay;
    launcher.shooters.push_back(&go.transform());
  }
}

double percentileUs(std::vector<long long> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return static_cast<double>(v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))]) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--layout=", 0) == 0) opt.layout = a.substr(9);
    else if (a.rfind("--ticks=", 0) == 0) opt.ticks = std::atoi(a.c_str() + 8);
    else if (a == "--ccd=on") opt.ccd = true;
    else if (a == "--ccd=off") opt.ccd = false;
    else if (a == "--rays=bullet") opt.bulletRays = true;
    else if (a == "--rays=box") opt.bulletRays = false;
    else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  std::vector<Box> boxes;
  std::vector<ShooterSpot> spots;
  if (!readLayout(opt.layout, boxes, spots)) {
    std::fprintf(stderr, "cannot read the layout %s\n", opt.layout.c_str());
    return 2;
  }
  {
    // The counter must see each way the engine and Bullet take memory.
    const long long h0 = bench::heapAllocations();
    volatile int* viaNew = new int(1);
    void* viaMalloc = std::malloc(8);
    void* viaBullet = btAlignedAlloc(64, 16);
    const long long seen = bench::heapAllocations() - h0;
    delete viaNew;
    std::free(viaMalloc);
    btAlignedFree(viaBullet);
    if (seen != 3) {
      std::fprintf(stderr, "heap counter saw %lld of 3 allocations\n", seen);
      return 3;
    }
  }
  Log::setEcho(false);
  Engine e;
  gCount.tickNs.reserve(static_cast<size_t>(opt.ticks));
  const long long b0 = nowNs();
  build(e, opt, boxes, spots);
  const long long b1 = nowNs();
  PhysicsWorld& world = PhysicsWorld::get();
  const long long swept0 = PhysicsWorld::sweptMotions();
  long long t0 = 0, t1 = 0, heapSteady = 0, heapAtHalf = 0;
  int frames = 0;
  while (world.steps() < opt.ticks) {
    if (frames == 1) t0 = nowNs();
    if (world.steps() >= opt.ticks / 2 && heapAtHalf == 0) heapAtHalf = bench::heapAllocations();
    e.frame(1.0f / 60);
    ++frames;
  }
  t1 = nowNs();
  heapSteady = bench::heapAllocations() - heapAtHalf;
  // The first frame builds the scene's bodies; the clock starts after it, as
  // the reference's starts at its first tick.
  const double totalUs = static_cast<double>(t1 - t0) / 1e3;
  const double n = static_cast<double>(opt.ticks);
  double sum = 0;
  for (long long v : gCount.tickNs) sum += static_cast<double>(v);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  const Vec3 p = gPlayer->position();
  std::printf("RESULT engine=trimorph rays=%s ccd=%s\n", opt.bulletRays ? "bullet" : "box", opt.ccd ? "on" : "off");
  std::printf("RESULT ticks=%d frames=%d total_us=%.0f per_tick_us=%.1f\n", opt.ticks, frames, totalUs, totalUs / n);
  std::printf("RESULT tick_us median=%.1f mean=%.1f p99=%.1f max=%.1f\n", percentileUs(gCount.tickNs, 0.5),
              sum / static_cast<double>(std::max<size_t>(1, gCount.tickNs.size())) / 1e3,
              percentileUs(gCount.tickNs, 0.99), percentileUs(gCount.tickNs, 1.0));
  std::printf("RESULT build_scene_us=%.0f maxrss_kb=%ld heap_allocs_per_tick=%.2f\n", static_cast<double>(b1 - b0) / 1e3,
              ru.ru_maxrss, static_cast<double>(heapSteady) / (n - n / 2));
  std::printf("RESULT rays=%ld rays_hit_player=%ld missiles_spawned=%ld contact_frees=%ld alive=%d player=(%g, %g, %g)\n",
              gCount.rays, gCount.raysOnPlayer, gCount.spawned, gCount.contactFrees, gCount.alive, p.x, p.y, p.z);
  std::printf("RESULT ccd_clamped=%lld\n", PhysicsWorld::sweptMotions() - swept0);
  return 0;
}
