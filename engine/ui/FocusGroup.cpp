/*
 * Collects a group's reachable controls by walking its object tree depth first, parents before
 * children, then does the same for each panel in `alsoHolds`.
 */
#include "engine/ui/FocusGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

void gather(const Transform& t, const FocusGroup& group, std::vector<Component*>& out) {
  const GameObject& go = t.gameObject();
  if (!go.activeSelf() || go.isDestroying()) return;
  if (&go != &group.gameObject()) {
    // Another group on the way keeps its whole subtree to itself.
    if (const FocusGroup* inner = go.getComponent<FocusGroup>(); inner && inner != &group) return;
    for (Component* c : go.components())
      if (auto* f = dynamic_cast<Focusable*>(c); f && f->canFocus()) out.push_back(c);
  }
  for (const Transform* ch : t.children()) gather(*ch, group, out);
}

}  // namespace

void FocusGroup::controls(std::vector<Component*>& out) const {
  out.clear();
  if (!isActiveAndEnabled()) return;
  gather(transform(), *this, out);
  // gather() tests only activeSelf, so a panel under a hidden parent must be ruled out here.
  for (const auto& extra : alsoHolds)
    if (const GameObject* g = extra.get(); g && g->activeInHierarchy()) gather(g->transform(), *this, out);
}

void FocusGroup::onEnable() { UiSystem::get(); }

}  // namespace eng
