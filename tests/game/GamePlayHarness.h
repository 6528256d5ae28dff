// A fresh engine with the game's scenes, an in-memory store, a recording host
// and a quiet log, for tests that play the GamePlay scene or parts of it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/store/ProgressStore.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SceneNames.h"
#include "game/gameplay/Timer.h"
#include "game/host/ReciveAndroidMsgUtil.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/UIManager1.h"
#include "tests/engine/EngineFixture.h"

namespace game::testing {

// Which scenes the engine knows: all of the game's, or the gameplay scene
// (and the developer scenes) without the front end, for the tests of what the
// HUD does about ways out to scenes that are not there.
enum class SceneSet { All, WithoutFrontEnd };

class GamePlayHarness {
 public:
  explicit GamePlayHarness(const std::map<std::string, int>& prefs = {}, SceneSet sceneSet = SceneSet::All) {
    eng::testing::freshLogAndStore();
    for (const auto& [k, v] : prefs) eng::Prefs::setInt(k, v);
    eng::HostBridge::setBackend(std::make_unique<eng::RecordingHost>());
    ReciveAndroidMsgUtil::resetMark();
    engine_ = std::make_unique<eng::Engine>();
    if (sceneSet == SceneSet::All)
      registerGameScenes(*engine_);
    else
      engine_->registerScene(scenes::kGamePlay, buildGamePlayScene);
  }

  eng::Engine& engine() { return *engine_; }

  // Builds the GamePlay scene; its components start with the next frame.
  void build() {
    engine_->loadScene(scenes::kGamePlay);
    engine_->flushSceneLoad();
  }
  // Builds it and runs a frame of no time, so that it has started.
  void load() {
    build();
    engine_->frame(0.0f);
  }
  // Runs frames of `dt` real seconds until `seconds` of real time have passed.
  void run(double seconds, float dt = 0.01f) {
    const long long n = static_cast<long long>(seconds / dt + 0.5);
    for (long long i = 0; i < n; ++i) engine_->frame(dt);
  }

  // Runs frames of `dt` until the game clock has reached `time`.
  void runTo(double time, float dt = 0.01f) {
    while (eng::Time::time() < time) engine_->frame(dt);
  }

  eng::GameObject* obj(const std::string& name) const { return engine_->findAny(name); }
  bool active(const std::string& name) const {
    eng::GameObject* g = obj(name);
    return g && g->activeInHierarchy();
  }
  GameManager& gm() const { return *obj("GameManager")->getComponent<GameManager>(); }
  Timer& timer() const { return *gm().gameObject().getComponent<Timer>(); }
  UIManager1& hud() const { return *gm().gameObject().getComponent<UIManager1>(); }
  eng::Text& label(const std::string& name) const { return *obj(name)->getComponent<eng::Text>(); }

  // The strings the host helper received, in order.
  static std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const eng::HostCall& c : eng::HostBridge::recordedCalls()) out.push_back(c.arg);
    return out;
  }
  static int count(const std::string& event) {
    int n = 0;
    for (const std::string& e : events()) n += e == event ? 1 : 0;
    return n;
  }

 private:
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace game::testing
