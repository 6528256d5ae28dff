// The keys of the menus and dialogs: while a dialog or panel with focus is
// up (eng::FocusGroup), the arrows and the d-pad move the focus (left and
// right move a focused slider), Tab and Shift+Tab go round its controls,
// Return, Space and a controller's A press the focused one, and Escape, the
// controller's B and the phone's back key back out where the dialog allows.
// One per scene that has menus or dialogs.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MenuKeys : public eng::Script<MenuKeys> {
 public:
  void update() override;
};

}  // namespace game
