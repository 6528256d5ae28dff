// The GamePlay scene: how long it takes to build (budget 100 ms), and one
// headless frame of a running first mission: the robot standing in range of
// three soldiers who aim and fire at it (it is made too tough to die, so the
// fight goes on), and one frame of mission 4 in flight, each with the heap
// allocations per frame.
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
#include "game/gameplay/InputNames.h"
#include "game/player/PlaneController.h"
#include "game/player/PlayerController.h"
#include "game/gameplay/SceneNames.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/InputNames.h"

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

// The car: one frame of driving round in circles west of the first mission's
// start, out of the soldiers' range, with both guns firing (their rays and
// sounds on every tick).
void BM_GamePlayDrivingFrame(benchmark::State& state) {
  eng::Engine e;
  setUp(e);
  e.loadScene(game::scenes::kGamePlay);
  e.flushSceneLoad();
  e.frame(0.0f);
  game::GameManager& gm = *game::GameManager::instance;
  gm.gameObject().getComponent<game::UIManager1>()->HelpOK();
  gm.playerHealth = 1e9f;
  e.frame(1.0f / 60.0f);
  // Out of the soldiers' range, so that only the car's own work is counted.
  gm.player->setPosition(gm.player->position() + eng::Vec3(-60.0f, 0.0f, 0.0f));
  gm.CarTransforming();
  for (int i = 0; i < 90; ++i) e.frame(1.0f / 60.0f);  // the car is formed
  e.input().setAxis(game::inputs::kCarThrottle, eng::InputSource::Bot, 0.6f);
  e.input().setAxis(game::inputs::kCarSteer, eng::InputSource::Bot, 1.0f);
  e.input().setButton(game::inputs::kFireBullets1, eng::InputSource::Bot, true);
  for (int i = 0; i < 600; ++i) e.frame(1.0f / 60.0f);  // up to speed, guns going
  const long long before = bench::heapAllocations();
  for (auto _ : state) e.frame(1.0f / 60.0f);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::heapAllocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GamePlayDrivingFrame)->Unit(benchmark::kMicrosecond);

// One frame of mission 4 in flight: the robot turned plane, full throttle,
// turning, both guns firing, the three aircraft flying their loop.
void BM_GamePlayFlightFrame(benchmark::State& state) {
  eng::Engine e;
  setUp(e);
  eng::Prefs::setInt(game::keys::kActiveLevel, 3);
  e.loadScene(game::scenes::kGamePlay);
  e.flushSceneLoad();
  e.frame(0.0f);
  game::GameManager::instance->gameObject().getComponent<game::UIManager1>()->HelpOK();
  game::GameManager::instance->playerHealth = 1e9f;
  for (int i = 0; i < 60; ++i) e.frame(1.0f / 60.0f);
  eng::Transform* body = game::GameManager::instance->player.get();
  body->gameObject().getComponent<game::PlayerController>()->PlaneTransform();
  for (int i = 0; i < 90; ++i) e.frame(1.0f / 60.0f);
  auto* plane = body->gameObject().getComponent<game::PlaneController>();
  plane->PlaneForward(1.0f);
  eng::input().setAxis(game::inputs::kHorizontal, eng::InputSource::Touch, 1.0f);
  eng::input().setButton(game::inputs::kFireBullets, eng::InputSource::Touch, true);
  for (int i = 0; i < 300; ++i) e.frame(1.0f / 60.0f);  // up to speed, guns going
  const long long before = bench::heapAllocations();
  for (auto _ : state) e.frame(1.0f / 60.0f);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::heapAllocations() - before) / static_cast<double>(state.iterations()));
  state.SetLabel(plane->enabled() ? "flying" : "not flying");
}
BENCHMARK(BM_GamePlayFlightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
