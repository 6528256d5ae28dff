/*
 * Keeps one list per engine of copies, each paired with its template and an idle flag. A request
 * first looks for an idle copy of the same template and instantiates only when there is none;
 * giving a copy back deactivates it and marks it idle. Lookups go through copies(), which drops
 * dead entries first, so their cost grows with the whole pool, not with one template's share.
 */
#include "game/combat/CopyPool.h"

#include "game/combat/PoolTimer.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

struct Pooled {
  eng::Ref<eng::GameObject> copy;
  eng::Ref<eng::GameObject> original;
  bool idle = false;
};

struct Pools {
  std::vector<Pooled> copies;
};

// Pruning shifts entries, so a Pooled pointer or reference holds only until the next call here or
// the next push_back.
std::vector<Pooled>& copies() {
  std::vector<Pooled>& all = eng::engine().state<Pools>().copies;
  // Copies gone with their scene (or destroyed by hand) leave the pool.
  std::erase_if(all, [](const Pooled& p) { return !p.copy || !p.original; });
  return all;
}

Pooled* find(const eng::GameObject& go) {
  for (Pooled& p : copies())
    if (p.copy.get() == &go) return &p;
  return nullptr;
}

}  // namespace

eng::GameObject& CopyPool::take(const eng::GameObject& original, const eng::Vec3& position, const eng::Quat& rotation) {
  for (Pooled& p : copies()) {
    if (!p.idle || p.original.get() != &original) continue;
    eng::GameObject& go = *p.copy;
    // Cleared before setActive(), so the flag is already right, and p no longer needed, should
    // activation run a script that uses the pool.
    p.idle = false;
    go.transform().setPositionAndRotation(position, rotation);
    go.setActive(true);
    return go;
  }
  eng::GameObject& go = eng::engine().instantiate(original, position, rotation);
  eng::engine().state<Pools>().copies.push_back({&go, const_cast<eng::GameObject*>(&original), false});
  return go;
}

eng::GameObject& CopyPool::takeFor(float seconds, const eng::GameObject& original, const eng::Vec3& position,
                                   const eng::Quat& rotation) {
  eng::GameObject& go = take(original, position, rotation);
  // A copy taken again may still carry its timer, so one is added only when absent, and the
  // seconds are set afresh.
  PoolTimer* timer = go.getComponent<PoolTimer>();
  if (!timer) timer = &go.addComponent<PoolTimer>();
  timer->seconds = seconds;
  return go;
}

bool CopyPool::giveBack(eng::GameObject& copy) {
  Pooled* p = find(copy);
  if (!p) return false;
  // Giving the same copy back twice still answers true but changes nothing.
  if (!p->idle) {
    p->idle = true;
    copy.setActive(false);
  }
  return true;
}

bool CopyPool::holds(const eng::GameObject& go) { return find(go) != nullptr; }

size_t CopyPool::idleCount(const eng::GameObject& original) {
  const std::vector<Pooled>& all = copies();
  return static_cast<size_t>(
      std::count_if(all.begin(), all.end(), [&](const Pooled& p) { return p.idle && p.original.get() == &original; }));
}

}  // namespace game
