/*
 * Passes a component's timed calls, enabled flag and routines on to the running engine, which
 * keeps the lists behind them; callMethod alone works here, through the class's own method table.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

bool Component::callMethod(std::string_view name, std::string_view arg) {
  const MethodTable* t = methods();
  const MethodTable::Entry* e = t ? t->find(name) : nullptr;
  if (!e) return false;
  e->thunk(this, e->fn, arg);
  return true;
}

void Component::invoke(std::string_view method, float seconds) { Engine::get().scheduleInvoke(*this, method, seconds, -1.0f); }
void Component::invokeRepeating(std::string_view method, float seconds, float interval) {
  Engine::get().scheduleInvoke(*this, method, seconds, interval);
}
void Component::cancelInvoke(std::string_view method) { Engine::get().cancelInvoke(*this, method); }
// The empty name matches every timed call of this component.
void Component::cancelInvoke() { Engine::get().cancelInvoke(*this, {}); }
bool Component::isInvoking(std::string_view method) const { return Engine::get().isInvoking(*this, method); }

// An unchanged flag returns early; otherwise the flag is stored first, because the engine reads it
// to choose between onEnable and onDisable.
void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Engine::get().behaviourEnabledChanged(*this);
}

RoutineId Behaviour::startRoutine(Routine routine) { return Engine::get().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutine(RoutineId id) { Engine::get().stopRoutine(id); }
void Behaviour::stopAllRoutines() { Engine::get().stopRoutines(*this); }

}  // namespace eng
