#include "game/combat/CombatEvents.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace game {

CombatEvents& CombatEvents::current() { return eng::engine().state<CombatEvents>(); }

void CombatEvents::raise(const CombatEvent& e) {
  ++counts_[static_cast<size_t>(e.kind)];
  // Without a copy (a fight's frame allocates nothing). A listener may raise
  // an event of its own, told at once; one added meanwhile waits aside and
  // hears the next.
  const bool outer = !raising_;
  if (outer) std::erase_if(listeners_, [](const Heard& h) { return !h.owner; });
  raising_ = true;
  for (const Heard& h : listeners_)
    if (h.owner) h.listener(e);
  if (!outer) return;
  raising_ = false;
  for (Heard& h : waiting_) listeners_.push_back(std::move(h));
  waiting_.clear();
}

void CombatEvents::listen(const eng::Component& owner, Listener listener) {
  if (!raising_) std::erase_if(listeners_, [](const Heard& h) { return !h.owner; });
  Heard h{eng::Ref<eng::Component>(const_cast<eng::Component*>(&owner)), std::move(listener)};
  (raising_ ? waiting_ : listeners_).push_back(std::move(h));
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
