#include "game/player/DesktopControls.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace game {

void DesktopControls::update() {
  eng::Engine& e = eng::engine();
  // A dialog or panel with focus has the keys: Tab there moves its focus and
  // switches no shooting mode behind it.
  eng::UiSystem* ui = eng::UiSystem::current();
  const bool menuUp = ui && ui->activeGroup();
  for (const Shortcut& s : shortcuts) {
    if (menuUp) break;
    if (!e.input().getKeyDown(s.key)) continue;
    eng::GameObject* b = s.button.get();
    if (!b || !b->activeInHierarchy()) continue;
    for (eng::Component* c : b->components())
      if (auto* p = dynamic_cast<eng::Pressable*>(c); p && p->interactable()) {
        p->press();
        break;
      }
  }
  // A virtual button may stand for several controls (the robot's and the
  // plane's fire buttons): its gate is open while any of them is shown.
  for (const Shortcut& g : gated) {
    bool open = false;
    for (const Shortcut& other : gated) {
      if (other.key != g.key) continue;
      const eng::GameObject* b = other.button.get();
      open = open || (b && b->activeInHierarchy());
    }
    e.input().setDeviceGate(g.key, open);
  }
  // Paused, slowed or under any dialog, the pointer is needed for the buttons.
  eng::GameObject* look = mouseLookWhile.get();
  const bool dialog = dialogOpen();
  if (eng::Image* panel = look ? look->getComponent<eng::Image>() : nullptr; panel && panel->enabled() == dialog)
    panel->setEnabled(!dialog);
  const bool want = look && look->activeInHierarchy() && !dialog && eng::Time::timeScale() > 0.5f;
  if (want != locked_) {
    locked_ = want;
    e.app.cursorLocked = want;
    e.app.cursorVisible = !want;
  }
}

bool DesktopControls::dialogOpen() const {
  for (const auto& d : dialogs)
    if (const eng::GameObject* g = d.get(); g && g->activeInHierarchy()) return true;
  return false;
}

void DesktopControls::onDisable() {
  for (const Shortcut& g : gated) eng::engine().input().setDeviceGate(g.key, true);
  if (!locked_) return;
  locked_ = false;
  eng::engine().app.cursorLocked = false;
  eng::engine().app.cursorVisible = true;
}

}  // namespace game
