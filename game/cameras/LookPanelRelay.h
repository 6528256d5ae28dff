// Hands the look panel's drags to the camera rig's look component while it is
// switched on (shooting mode), so the HUD panel turns the rig.
#pragma once

#include "engine/camerarig/TouchLook.h"
#include "engine/core/Component.h"

namespace game {

class LookPanelRelay : public eng::Script<LookPanelRelay> {
 public:
  void onDrag(const eng::PointerEvent& e) override {
    if (eng::TouchLook* l = look.get(); l && l->isActiveAndEnabled()) l->addDrag(e.delta * unitsPerPixel);
  }
  eng::Ref<eng::TouchLook> look;
  float unitsPerPixel = 0.1f;  // a finger turns the view as far as the mouse does
};

}  // namespace game
