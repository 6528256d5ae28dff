// The GamePlay scene: how long it takes to build (budget 100 ms), and one
// headless frame of a running first mission: the robot standing in range of
// three soldiers who aim and fire at it (it is made too tough to die, so the
// fight goes on), with the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/HeapCounter.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/store/ProgressStore.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/UIManager1.h"
#include "game/gameplay/SceneNames.h"
#include "game/gameplay/ProgressKeys.h"

namespace {

void setUp(eng::Engine& e) {
  eng::Log::setEcho(false);
  eng::Prefs::store() = eng::ProgressStore();
  eng::Prefs::setInt(game::keys::kStoryBox, 1);
  eng::HostBridge::setBackend(std::make_unique<eng::RecordingHost>());
  game::registerGameScenes(e);
}

void BM_GamePlaySceneBuild(benchmark::State& state) {
  eng::Engine e;
  setUp(e);
  for (auto _ : state) {
    e.loadScene(game::scenes::kGamePlay);
    e.flushSceneLoad();
    e.frame(0.0f);  // the starts
    benchmark::DoNotOptimize(e.objectCount());
  }
  state.SetLabel("budget 100 ms");
}
BENCHMARK(BM_GamePlaySceneBuild)->Unit(benchmark::kMillisecond);

void BM_GamePlayMissionFrame(benchmark::State& state) {
  eng::Engine e;
  setUp(e);
  e.loadScene(game::scenes::kGamePlay);
  e.flushSceneLoad();
  e.frame(0.0f);
  game::GameManager::instance->gameObject().getComponent<game::UIManager1>()->HelpOK();
  game::GameManager::instance->playerHealth = 1e9f;
  // Into the fight, long enough for the pools of shots to hold all in flight.
  for (int i = 0; i < 900; ++i) e.frame(1.0f / 60.0f);
  const long long before = bench::heapAllocations();
  for (auto _ : state) e.frame(1.0f / 60.0f);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::heapAllocations() - before) / static_cast<double>(state.iterations()));
}
// A fixed minute of the fight, well inside the mission's time limit.
BENCHMARK(BM_GamePlayMissionFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
