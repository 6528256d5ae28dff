#include "game/scenes/FreeKillModeScene.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "game/gameplay/FreeKillMode.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/MiniMap.h"
#include "game/ui/ObjectiveMarkers.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/MenuLook.h"
#include "game/ui/UIManager1.h"

namespace game {
namespace {

namespace ui = eng::ui;

// The objects a builder made, found by name: while a background load builds,
// the engine's own look-ups see only the scene still playing.
class Built {
 public:
  // Every live object is "before"; the builder's objects are those made since.
  static std::unordered_set<uint64_t> snapshot() {
    std::unordered_set<uint64_t> ids;
    eng::engine().forEachObject([&](eng::GameObject& g) { ids.insert(id(g)); });
    return ids;
  }
  explicit Built(const std::unordered_set<uint64_t>& before) {
    eng::engine().forEachObject([&](eng::GameObject& g) {
      if (!before.count(id(g))) made_.emplace_back(&g);
    });
  }
  eng::GameObject* named(std::string_view name) const {
    for (const eng::Ref<eng::GameObject>& r : made_)
      if (eng::GameObject* g = r.get(); g && g->name() == name) return g;
    return nullptr;
  }
  template <class T>
  T* first() const {
    for (const eng::Ref<eng::GameObject>& r : made_)
      if (eng::GameObject* g = r.get())
        if (T* t = g->getComponent<T>()) return t;
    return nullptr;
  }

 private:
  // A slot and its generation name one object for the life of the engine.
  static uint64_t id(const eng::GameObject& g) {
    return (static_cast<uint64_t>(g.handle().index) << 32) | g.handle().gen;
  }
  // Kept by handle: the build goes on over frames, and objects go meanwhile.
  std::vector<eng::Ref<eng::GameObject>> made_;
};

void relabel(const Built& built, const char* button, const char* label) {
  if (eng::GameObject* b = built.named(std::string(button) + "Label"))
    if (eng::Text* t = b->getComponent<eng::Text>()) t->text = label;
}

}  // namespace

eng::BuildSteps buildFreeKillModeScene(eng::Scene& scene) {
  // The gameplay scene as it is, then what makes it free kill.
  eng::Engine& e = eng::engine();
  const std::unordered_set<uint64_t> before = Built::snapshot();
  eng::BuildSteps gameplay = buildGamePlayScene(scene);
  while (gameplay.step()) co_yield 0.85f * gameplay.progress();
  const Built built(before);

  GameManager* gm = built.first<GameManager>();
  UIManager1* hud = gm ? gm->gameObject().getComponent<UIManager1>() : nullptr;
  if (!gm || !hud) co_return;

  // The missions stay out: one group of our own takes their place, started
  // where mission 1 starts, with a countdown no one reaches.
  if (eng::GameObject* missions = built.named("Objectives")) e.destroy(*missions);
  eng::GameObject& group = e.create("FreeKillTargets");
  LevelStats& stats = group.addComponent<LevelStats>();
  stats.levelTime = 1.0e7f;
  stats.levelInstructions =
      "Free kill: no mission and no countdown. The enemy keeps coming in waves around you, each larger than the "
      "last. Destroy as many as you can; your best count is kept.";
  if (eng::GameObject* start = built.named("Mission1Start")) stats.playerPos = &start->transform();
  group.setActive(false);
  gm->objectives = {&group};
  if (MiniMap* map = built.first<MiniMap>()) {
    map->layers.erase(map->layers.begin() + (map->layers.empty() ? 0 : 1), map->layers.end());
    map->layers.push_back({&group, eng::Vec4{0.95f, 0.2f, 0.15f, 1.0f}});
  }
  // The waves get the markers; no mission is named (the kill count stands there).
  if (ObjectiveMarkers* markers = built.first<ObjectiveMarkers>()) markers->groups = {&group};
  if (eng::GameObject* title = built.named("missionTitle")) title->setActive(false);

  FreeKillMode& mode = gm->gameObject().addComponent<FreeKillMode>();
  mode.group = &group.transform();
  mode.timerObj = gm->timerObj;
  mode.kit = makeEnemyKit();

  eng::GameObject* canvas = built.named("HUD");
  if (canvas) {
    eng::Image& back = ui::image(*canvas, "freeKillCount", {0.5f, 1.0f}, {0, -30}, {360, 44}, menu::kPanel, "Panel");
    back.raycastTarget = false;
    mode.killsText = &ui::text(back.gameObject(), "killsText", {0.5f, 0.5f}, {0, 0}, {340, 40}, "Kills 0", 26.0f,
                               menu::kAccent);
  }
  // The ways out: again from the pause and the lose dialog, back to the missions.
  relabel(built, "FreeKillRestart", "Restart free kill");
  relabel(built, "RestartGame", "Missions");
  if (eng::GameObject* retry = built.named("LoseRestartGame"))
    if (eng::Button* b = retry->getComponent<eng::Button>(); b && !b->onClick.empty())
      b->onClick[0].method = UIManager1::kFreeKill.handler;
  relabel(built, "LoseRestartGame", "Again");
  if (eng::GameObject* title = built.named("gameLoseDailogTitle"))
    if (eng::Text* t = title->getComponent<eng::Text>()) t->text = "Destroyed";
}

}  // namespace game
