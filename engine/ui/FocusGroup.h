// Marks a dialog or panel whose controls the keyboard and a controller can
// reach. While it is shown and on top (the last-drawn group of the screen
// canvases), the UiSystem keeps one of its controls focused and draws a frame
// round it; the arrows, Tab and the d-pad move the focus and Return submits
// it. The controls are the Focusable components below the group's object
// (not the object itself, and not those inside a nested group), plus those
// of the panels in `alsoHolds` (a shelf standing beside a dialog), in
// drawing order.
//
// The first focus is `defaultControl` when it can be focused, else the first
// control: the button Return pressed before focus could move. Until the player
// moves the focus it follows the default (a button that appears later, the
// instructions' OK, takes it).
//
//   auto& group = dialog.addComponent<eng::FocusGroup>();
//   group.onCancel = {eng::Ref<eng::Component>(&hud), "ResumeGame"};
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class FocusGroup : public Script<FocusGroup> {
 public:
  Ref<Component> defaultControl;
  std::vector<Ref<GameObject>> alsoHolds;
  // Return with no control to submit (the instructions while they type).
  UiCall onSubmit;
  // Escape, a controller's B, the phone's back key, where backing out is safe;
  // unset, those keys are left to the game.
  UiCall onCancel;

  // Its focusable controls (as components), in drawing order.
  void controls(std::vector<Component*>& out) const;

  void onEnable() override;
};

}  // namespace eng
