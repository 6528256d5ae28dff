#include "game/scenes/FreeKillModeScene.h"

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
  explicit Built(const std::unordered_set<const eng::GameObject*>& before) {
    eng::engine().forEachObject([&](eng::GameObject& g) {
      if (!before.count(&g)) made_.push_back(&g);
    });
  }
  eng::GameObject* named(std::string_view name) const {
    for (eng::GameObject* g : made_)
      if (g->name() == name) return g;
    return nullptr;
  }
  template <class T>
  T* first() const {
    for (eng::GameObject* g : made_)
      if (T* t = g->getComponent<T>()) return t;
    return nullptr;
  }

 private:
  std::vector<eng::GameObject*> made_;
};

void relabel(const Built& built, const char* button, const char* label) {
  if (eng::GameObject* b = built.named(std::string(button) + "Label"))
    if (eng::Text* t = b->getComponent<eng::Text>()) t->text = label;
}

}  // namespace

eng::BuildSteps buildFreeKillModeScene(eng::Scene& scene) {
  // The gameplay scene as it is, then what makes it free kill.
  eng::Engine& e = eng::engine();
  std::unordered_set<const eng::GameObject*> before;
  e.forEachObject([&](eng::GameObject& g) { before.insert(&g); });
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

  FreeKillMode& mode = gm->gameObject().addComponent<FreeKillMode>();
  mode.group = &group.transform();
  mode.timerObj = gm->timerObj;
  mode.kit = makeEnemyKit();
  co_yield 0.95f;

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
