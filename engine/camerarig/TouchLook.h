// The look component of a camera rig: turns the rig by look input — touch
// panel drags and mouse movement, fed to the relative axes `axisX`/`axisY`
// (or handed over with addDrag) — about a remembered origin: heading without
// limit, pitch within `minPitch`..`maxPitch`. reset() takes the rig's current
// rotation as the origin and clears the angles. Switched by its enabled flag.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {

class TouchLook : public Script<TouchLook> {
 public:
  std::string axisX = "Look X";  // rightward movement, in pixels (or mouse counts)
  std::string axisY = "Look Y";  // upward movement
  float sensitivity = 0.2f;      // degrees per unit of movement
  float minPitch = -60.0f;       // degrees; negative looks up
  float maxPitch = 60.0f;
  bool invertY = false;
  // The player's touch setting: pointer drags (a finger on the look panel)
  // turn `dragScale` times as far, and up and down swap with `dragInvertY`.
  // The look axes (mouse, stick) are tuned where the devices feed them.
  float dragScale = 1.0f;
  bool dragInvertY = false;

  void reset();
  void addDrag(const Vec2& delta);
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

  void awake() override { reset(); }
  void update() override;
  void onDrag(const PointerEvent& e) override {
    addDrag(Vec2{e.delta.x, dragInvertY ? -e.delta.y : e.delta.y} * dragScale);
  }

 private:
  void apply();
  Quat origin_{1, 0, 0, 0};
  float yaw_ = 0.0f, pitch_ = 0.0f;
};

}  // namespace eng
