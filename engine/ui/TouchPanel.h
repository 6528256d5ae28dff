// An area that turns pointer movement into drag events: while a pointer that
// went down on the panel moves, every active, enabled behaviour on the
// panel's object gets onDrag(PointerEvent) with the movement in pixels since
// the previous event (touch look, aiming). Each finger drags on its own.
// Give the object an Image (it may be fully transparent) so pointers hit it.
#pragma once

#include "engine/ui/PointerHandler.h"

namespace eng {

class TouchPanel : public Script<TouchPanel>, public PointerHandler {
 public:
  // Sends one drag event to the behaviours on this object (scenario "drag"
  // actions use it too).
  void drag(const PointerEvent& e);

  void pointerMove(const PointerEvent& e) override { drag(e); }
};

}  // namespace eng
