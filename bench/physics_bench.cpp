// Physics figures: closest-hit rays against 400 boxes on a ground plane (rays
// per millisecond), and one physics step of that yard with falling crates and
// a walking capsule. Each reports heap allocations per iteration (Bullet's
// included), counted by replacement allocators.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "HeapCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace eng;

// 400 boxes of 2 m on a 20 × 20 grid 8 m apart, on a 200 m ground.
void buildYard(Engine& e) {
  installPhysics(e);
  GameObject& ground = e.create("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({200, 1, 200});
  for (int i = 0; i < 400; ++i) {
    GameObject& b = e.create("Box");
    b.transform().setPosition({(i % 20 - 9.5f) * 8.0f, 1.0f, (i / 20 - 9.5f) * 8.0f});
    b.transform().setEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
    b.addComponent<BoxCollider>().setSize({2, 2, 2});
  }
}

// A fixed table of rays from head height in all directions across the yard.
std::vector<std::pair<Vec3, Vec3>> rays(int n) {
  std::vector<std::pair<Vec3, Vec3>> out;
  uint32_t s = 12345;
  auto r = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  };
  for (int i = 0; i < n; ++i) {
    const Vec3 o{(r() - 0.5f) * 160, 0.5f + r() * 2, (r() - 0.5f) * 160};
    const float a = r() * 2 * kPi;
    out.push_back({o, Vec3(std::sin(a), (r() - 0.7f) * 0.2f, std::cos(a))});
  }
  return out;
}

void BM_ClosestRayAgainst400Boxes(benchmark::State& state) {
  Log::setEcho(false);
  Engine e;
  buildYard(e);
  e.frame(0.02f);
  const auto table = rays(1024);
  PhysicsWorld& w = PhysicsWorld::get();
  RaycastHit hit;
  size_t i = 0, hits = 0;
  const long long before = bench::heapAllocations();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const auto& ray = table[i++ & 1023];
    hits += w.raycast(ray.first, ray.second, &hit, static_cast<float>(state.range(0))) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  state.counters["rays_per_ms"] = static_cast<double>(state.iterations()) / ms;
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["allocs_per_ray"] =
      static_cast<double>(bench::heapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ClosestRayAgainst400Boxes)->Arg(50)->Arg(1000000);

// The yard with 20 bouncing crates and a capsule walking in a circle.
class Walker : public Script<Walker> {
 public:
  void fixedUpdate() override {
    const float t = static_cast<float>(Time::time());
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    const Vec3 v = rb->velocity();
    rb->setVelocity({std::cos(t) * 3, v.y, std::sin(t) * 3});
  }
};

void BM_PhysicsStepYard(benchmark::State& state) {
  Log::setEcho(false);
  Engine e;
  buildYard(e);
  for (int i = 0; i < 20; ++i) {
    GameObject& c = e.create("Crate");
    c.transform().setPosition({(i % 5) * 3.0f - 6, 3.0f + i, (i / 5) * 3.0f - 6});
    c.addComponent<Rigidbody>().setMass(5);
    c.addComponent<SphereCollider>().bounciness = 0.5f;
  }
  GameObject& player = e.create("Player");
  player.transform().setPosition({2, 0.1f, 2});
  auto& rb = player.addComponent<Rigidbody>();
  rb.setConstraints(kFreezeRotation);
  auto& cap = player.addComponent<CapsuleCollider>();
  cap.setHeight(1.6f);
  cap.setCenter({0, 0.8f, 0});
  player.addComponent<Walker>();
  for (int i = 0; i < 200; ++i) e.frame(0.02f);  // warm the caches and pair lists
  PhysicsWorld& w = PhysicsWorld::get();
  const long long before = bench::heapAllocations();
  for (auto _ : state) w.simulate(0.02f);
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::heapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStepYard)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
