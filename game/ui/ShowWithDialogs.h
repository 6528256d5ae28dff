// Keeps `panel` shown exactly while one of `dialogs` is open: the upgrade
// shelf stands beside the pause and win dialogs, whichever opened it.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class ShowWithDialogs : public eng::Script<ShowWithDialogs> {
 public:
  eng::Ref<eng::GameObject> panel;
  std::vector<eng::Ref<eng::GameObject>> dialogs;

  void lateUpdate() override {
    eng::GameObject* p = panel.get();
    if (!p) return;
    bool open = false;
    for (const auto& d : dialogs)
      if (const eng::GameObject* g = d.get()) open = open || g->activeInHierarchy();
    if (p->activeSelf() != open) p->setActive(open);
  }
};

}  // namespace game
