// Drawing cost of a 1280x720 frame (scene update included) drawn offscreen:
// the showcase scene (every model, the airfield, town and terrain,
// particles, world and screen canvases) and the mission map. Under Mesa's
// software GL this is the game's worst case.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/platform/Display.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "game/scenes/GameScenes.h"
#include "game/gameplay/SceneNames.h"

namespace {

struct World {
  eng::Engine engine;
  std::unique_ptr<eng::Display> display;
  World() {
    game::registerGameScenes(engine);
    eng::DisplayOptions o;
    o.window = false;
    display = eng::Display::open(engine, o);
  }
  void load(const char* scene) {
    engine.loadScene(scene);
    engine.flushSceneLoad();
    for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60.0f);  // particles in flight
  }
};

World& world() {
  static World w;
  return w;
}

void drawFrames(benchmark::State& state, const char* scene) {
  World& w = world();
  if (!w.display) {
    state.SkipWithError("no offscreen display");
    return;
  }
  w.load(scene);
  eng::Renderer& r = w.display->renderer();
  (void)0;
  for (auto _ : state) {
    w.engine.frame(1.0f / 60.0f);
    r.render(1280, 720);
    glFinish();
  }
  state.counters["drawCalls"] = r.stats().drawCalls;
  state.counters["triangles"] = r.stats().triangles;
  state.counters["instances"] = r.stats().instances;
}
void BM_ShowcaseFrame(benchmark::State& state) { drawFrames(state, game::scenes::kShowcase); }
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The mission map as the game builds it (its opening view).
void BM_GamePlayFrame(benchmark::State& state) { drawFrames(state, game::scenes::kGamePlay); }
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
