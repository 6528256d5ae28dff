/*
 * Sends the input system's UI click callback to the clicker enabled last, looked up in engine
 * state on each click, so the callback itself holds no pointer to a component.
 */
#include "game/ui/ButtonClicks.h"

#include "engine/core/Engine.h"

namespace game {

namespace {
// The scene's clicker: the last one enabled, while it is.
struct Clicker {
  eng::Ref<ButtonClicks> owner;
};
}  // namespace

void ButtonClicks::onEnable() {
  eng::engine().state<Clicker>().owner = this;
  eng::input().onUiClick = [](const std::string&) {
    ButtonClicks* me = eng::engine().state<Clicker>().owner.get();
    if (!me) return;
    ++me->clicks_;
    if (auto* a = me->gameObject().getComponent<eng::AudioSource>()) a->play();
  };
}

void ButtonClicks::onDisable() {
  if (!eng::Engine::exists()) return;
  Clicker& c = eng::engine().state<Clicker>();
  // An earlier clicker going away must not unseat a later one.
  if (c.owner.get() == this) c.owner = nullptr;
}

}  // namespace game
