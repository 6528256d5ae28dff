// Engine core figures: a steady-state frame with many behaviours and timed
// calls, template copies, handle lookups. Each reports heap allocations per
// iteration, counted by a replacement of the global operator new.
#include <benchmark/benchmark.h>

#include "bench/HeapCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/InputNames.h"

namespace {

// The load carried by the benchmark objects: a rotation per fixed step, a button query per update
// and a repeating timed call.
class Spinner : public eng::Script<Spinner> {
 public:
  // The name must match the string start() passes to invokeRepeating.
  static void registerMethods(eng::MethodsOf<Spinner>& m) { m.add("Tick", &Spinner::Tick); }
  void start() override { invokeRepeating("Tick", 0.5f, 0.5f); }
  void fixedUpdate() override { transform().rotate({0, 1, 0}); }
  void update() override {
    if (eng::input().getButton(game::inputs::kFireBullets)) ++presses;
  }
  void Tick() { ++ticks; }
  // Set only on the template in BM_InstantiateAndDestroy, where it points at the template's own
  // child.
  eng::Ref<eng::GameObject> peer;
  int presses = 0, ticks = 0;
};

void BM_SteadyFrame(benchmark::State& state) {
  eng::Log::setEcho(false);
  eng::Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    eng::GameObject& go = e.create("obj");
    e.create("child", &go.transform());
    go.addComponent<Spinner>();
  }
  // 120 frames of 1/60 s make 2 s, so first starts and several 0.5 s timer periods fall before the
  // count begins.
  for (int i = 0; i < 120; ++i) e.frame(1.0f / 60.0f);
  const long long before = bench::heapAllocations();
  for (auto _ : state) e.frame(1.0f / 60.0f);
  // The counter covers the whole program, so the earlier reading is subtracted to leave out set-up
  // and warm-up.
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::heapAllocations() - before) / static_cast<double>(state.iterations()));
}
// Each object also has a child, so Arg(100) runs 200 objects and 100 Spinners.
BENCHMARK(BM_SteadyFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  eng::Log::setEcho(false);
  eng::Engine e;
  eng::GameObject& tmpl = e.createTemplate("Missile");
  eng::GameObject& flame = e.create("Flame", &tmpl.transform());
  tmpl.addComponent<Spinner>().peer = &flame;
  for (auto _ : state) {
    eng::GameObject& copy = e.instantiate(tmpl, {0, 1, 0}, eng::Quat(1, 0, 0, 0));
    e.destroy(copy);
    // The frame is timed too, so the figure covers copy, destroy and one whole frame.
    e.frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

void BM_RefResolve(benchmark::State& state) {
  eng::Log::setEcho(false);
  eng::Engine e;
  std::vector<eng::Ref<Spinner>> refs;
  for (int i = 0; i < 1000; ++i) refs.emplace_back(&e.create("o").addComponent<Spinner>());
  for (auto _ : state) {
    int live = 0;
    for (const auto& r : refs) live += r ? 1 : 0;
    // Without this the compiler could drop the loop, as live is not used elsewhere.
    benchmark::DoNotOptimize(live);
  }
  // One iteration tests 1000 handles, so the rate reads as handles per second.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RefResolve);

}  // namespace

BENCHMARK_MAIN();
