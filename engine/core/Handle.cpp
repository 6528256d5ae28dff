/*
 * Issues and retires slot handles, and rewrites handles while a template is copied. Allocating and
 * releasing both advance a slot's generation, so an old handle stops matching before its index is
 * reused. Freed indices are taken again last in, first out.
 */
#include "engine/core/Handle.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

Handle SlotTable::allocate(void* ptr) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  // A new slot is issued as 1, released as 2 and reissued as 3; the wrap skips 0, the null
  // generation.
  s.gen = s.gen + 1 == 0 ? 1 : s.gen + 1;
  s.ptr = ptr;
  ++live_;
  return {index, s.gen, issuer_};
}

void SlotTable::set(Handle h, void* ptr) {
  if (h.issuer == issuer_ && h.index < slots_.size() && slots_[h.index].gen == h.gen) slots_[h.index].ptr = ptr;
}

void SlotTable::release(Handle h) {
  // A second release of one handle stops here; otherwise its index would enter free_ twice and two
  // objects could share the slot.
  if (h.gen == 0 || h.issuer != issuer_ || h.index >= slots_.size() || slots_[h.index].gen != h.gen) return;
  Slot& s = slots_[h.index];
  s.ptr = nullptr;
  s.gen = s.gen + 1 == 0 ? 1 : s.gen + 1;  // stale handles stop resolving at once
  free_.push_back(h.index);
  --live_;
}

Handle CloneMap::remapObject(Handle h) const {
  for (const auto& [from, to] : objects)
    if (from == h) return to;
  // A handle to something outside the template keeps its target.
  return h;
}
Handle CloneMap::remapComponent(Handle h) const {
  for (const auto& [from, to] : components)
    if (from == h) return to;
  return h;
}

namespace detail {
Transform* transformOf(GameObject* go) { return go ? &go->transform() : nullptr; }
Handle objectHandleOf(const Transform* t) { return t ? t->gameObject().handle() : Handle{}; }
Handle objectHandleOf(const GameObject* go) { return go ? go->handle() : Handle{}; }
Handle componentHandleOf(const Component* c) { return c ? c->handle() : Handle{}; }
}  // namespace detail

}  // namespace eng
