// Turns two transforms by touch drags: one about the vertical axis (yaw), the
// other about its own x axis (pitch, clamped). Sits on a drag area of the HUD.
#pragma once

#include "engine/core/Component.h"

namespace game {

class TouchAim : public eng::Script<TouchAim> {
 public:
  void start() override;
  void onDrag(const eng::PointerEvent& e) override;

  eng::Ref<eng::Transform> objectToRotateH;
  eng::Ref<eng::Transform> objectToRotateV;
  float minOrbitY = -20.0f;
  float maxOrbitY = 80.0f;
  float smoothing = 0.02f;  // degrees per pixel

  // The aim's current yaw and pitch in degrees.
  float yaw() const { return orbitX; }
  float pitch() const { return orbitY; }

 private:
  float orbitX = 0.0f;
  float orbitY = 0.0f;
};

}  // namespace game
