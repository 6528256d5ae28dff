#include "game/devscenes/DevTestScene.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/InputNames.h"

namespace game {
namespace {

// Adds one coin to the saved balance and saves, when pressed.
class DevCoinButton : public eng::Script<DevCoinButton>, public eng::Pressable {
 public:
  bool interactable() const override { return isInteractable; }
  void press() override {
    eng::Prefs::setInt(keys::kCoins, eng::Prefs::getInt(keys::kCoins) + 1);
    eng::Prefs::save();
  }
  bool isInteractable = true;
};

// Shows `marker` while "FireBullets" is held; a drag of more than 20 px to the
// right shows `panel`.
class DevInputProbe : public eng::Script<DevInputProbe> {
 public:
  void update() override {
    if (eng::GameObject* m = marker.get()) m->setActive(eng::input().getButton(inputs::kFireBullets));
  }
  void onDrag(const eng::PointerEvent& e) override {
    if (e.delta.x > 20.0f)
      if (eng::GameObject* p = panel.get()) p->setActive(true);
  }
  eng::Ref<eng::GameObject> marker, panel;
};

}  // namespace

eng::BuildSteps buildDevTestScene(eng::Scene&) {
  eng::Engine& e = eng::engine();
  e.create("PlayButton").addComponent<DevCoinButton>();
  e.create("LockedButton").addComponent<DevCoinButton>().isInteractable = false;
  co_yield 0.5f;
  eng::GameObject& marker = e.create("HeldMarker");
  marker.setActive(false);
  eng::GameObject& panel = e.create("DragPanel");
  panel.setActive(false);
  auto& probe = e.create("TouchPanel").addComponent<DevInputProbe>();
  probe.marker = &marker;
  probe.panel = &panel;
}

}  // namespace game
