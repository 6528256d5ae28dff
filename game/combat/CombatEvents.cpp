#include "game/combat/CombatEvents.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace game {

CombatEvents& CombatEvents::current() { return eng::engine().state<CombatEvents>(); }

void CombatEvents::raise(const CombatEvent& e) {
  ++counts_[static_cast<size_t>(e.kind)];
  std::erase_if(listeners_, [](const Heard& h) { return !h.owner; });
  // A listener may add listeners (a cue that builds itself): hear a copy.
  const std::vector<Heard> heard = listeners_;
  for (const Heard& h : heard)
    if (h.owner) h.listener(e);
}

void CombatEvents::listen(const eng::Component& owner, Listener listener) {
  std::erase_if(listeners_, [](const Heard& h) { return !h.owner; });
  listeners_.push_back({eng::Ref<eng::Component>(const_cast<eng::Component*>(&owner)), std::move(listener)});
}

void CombatEvents::playerHealth(float health, float full) {
  const bool low = health > 0.0f && full > 0.0f && health <= full * kLowMark;
  // Death is its own event; a body at zero is no longer "low".
  if (health <= 0.0f) {
    low_ = false;
    return;
  }
  if (low == low_) return;
  low_ = low;
  raise({.kind = low ? CombatEventKind::LowHealth : CombatEventKind::HealthBack, .where = std::nullopt, .amount = 0.0f});
}

}  // namespace game
