#include "engine/ui/TouchPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

void TouchPanel::drag(const PointerEvent& e) {
  if (input().onUiDrag) input().onUiDrag(gameObject().name(), e.delta.x, e.delta.y);
  // A drag handler may add or remove components: walk a copy.
  std::vector<Component*> list = gameObject().components();
  for (Component* c : list)
    if (auto* b = dynamic_cast<Behaviour*>(c); b && b->isActiveAndEnabled()) b->onDrag(e);
}

}  // namespace eng
