/*
 * Searches a target and its whole subtree, depth first, stopping at the first component that
 * reports spent health.
 */
#include "game/gameplay/TargetState.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HealthHolder.h"
#include "engine/core/Transform.h"

namespace game {
namespace {

// root stays the target throughout the recursion while at moves down; a holder that gives no value
// for root is skipped, not read as zero.
bool downBelow(const eng::GameObject& root, const eng::GameObject& at) {
  for (eng::Component* c : at.components())
    if (const auto* h = dynamic_cast<const eng::HealthHolder*>(c))
      if (auto v = h->probeHealth(root); v && *v <= 0.0f) return true;
  for (const eng::Transform* child : at.transform().children())
    if (downBelow(root, child->gameObject())) return true;
  return false;
}

}  // namespace

bool targetStanding(const eng::GameObject& target) { return !downBelow(target, target); }

}  // namespace game
