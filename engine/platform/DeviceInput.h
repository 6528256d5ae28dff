// Keyboard, mouse, touch and game controllers mapped onto the virtual inputs
// (the same names the on-screen controls feed; docs/controls.md lists them):
//
//   "Horizontal"  A/D, Left/Right, left stick X           (-1..1)
//   "Vertical"    W/S, Up/Down, left stick Y              (-1..1)
//   "Mouse X"     mouse movement (0.1 per pixel), right stick X
//   "Mouse Y"     the same vertically
//   "Jump"        Space, controller A
//   "FireBullets", "FireBullets1"  J, Left Ctrl, left mouse button (not on
//                 the UI), right trigger, controller X
//   "FireMissile", "FireMissile1"  K, E, right mouse button, right shoulder,
//                 controller B
//   the car's own: "CarThrottle" (as "Vertical"), "CarSteer" (as
//   "Horizontal"), "CarBrake" 0..1 (Space, Left Shift, left trigger)
//   every key is also a raw key by its lower-case name ("escape", "f3", "p").
//
// The mouse and each finger are also UI pointers (UiSystem): the mouse is
// pointer 0, fingers 1 and up. Mouse events that SDL makes from touches are
// ignored, so a finger is never seen twice.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace eng {

class UiSystem;

class DeviceInput {
 public:
  // `ui` may be null (no pointer routing). Pixel positions are computed
  // with `windowToPixels` (drawable / window size, for high-DPI).
  void handle(const SDL_Event& e, Input& in, UiSystem* ui, Vec2 drawableSize, Vec2 windowToPixels);
  // Drops everything the devices hold (focus lost).
  void releaseAll(Input& in, UiSystem* ui);

  static constexpr float kMouseAxisPerPixel = 0.1f;
  static constexpr float kStickDeadZone = 0.18f;

 private:
  void updateKeyboardAxes(Input& in);
  int fingerPointer(SDL_FingerID id, bool create);
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  bool mouseOnUi_ = false;
  std::vector<SDL_FingerID> fingers_;  // index + 1 is the pointer id
};

}  // namespace eng
