// Keyboard, mouse, touch and game controllers mapped onto the virtual inputs
// through the game's table of bindings (InputBindings; the game's own table
// and docs/controls.md list what each device does). Every key is also a raw
// key by its lower-case name ("escape", "f3", "p"), whatever the table says.
//
// The mouse and each finger are also UI pointers (UiSystem): the mouse is
// pointer 0, fingers 1 and up. Mouse events that SDL makes from touches are
// ignored, so a finger is never seen twice.
#pragma once

#include <SDL.h>

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/platform/InputBindings.h"

namespace eng {

class UiSystem;

class DeviceInput {
 public:
  // `ui` may be null (no pointer routing). Pixel positions are computed
  // with `windowToPixels` (drawable / window size, for high-DPI).
  void handle(const SDL_Event& e, Input& in, UiSystem* ui, Vec2 drawableSize, Vec2 windowToPixels);
  // While the pointer is held at the window's centre for mouse look, the
  // mouse buttons are only their bindings: the UI under the hidden pointer
  // gets no press, drag or hover (a button let go is still passed on, so a
  // control pressed before the hold is released).
  void setMouseLook(bool held) { mouseLook_ = held; }
  // Drops everything the devices hold (focus lost).
  void releaseAll(Input& in, UiSystem* ui);
  // Drops what the game controller holds (it was unplugged).
  void releaseController(Input& in);

  // Replaces the table. What the devices held under the old table is let go,
  // so no button stays held by a key that no longer feeds it.
  void setBindings(InputBindings bindings, Input& in);
  const InputBindings& bindings() const { return bindings_; }

 private:
  bool keyHeld(SDL_Keycode k) const;
  bool controllerButtonHeld(SDL_GameControllerButton b) const;
  float controllerAxis(SDL_GameControllerAxis a) const;
  void updateKeyButton(Input& in, std::string_view button) const;
  void updateKeyAxis(Input& in, std::string_view axis) const;
  void updateMouseButton(Input& in, std::string_view button) const;
  void updateControllerButton(Input& in, std::string_view target, bool rawKey) const;
  void releaseHeld();
  int fingerPointer(SDL_FingerID id, bool create);

  InputBindings bindings_;
  std::vector<SDL_Keycode> keysHeld_;
  Uint32 mouseHeld_ = 0;  // SDL_BUTTON(n) bits
  bool mouseOnUi_ = false;
  bool mouseLook_ = false;
  std::vector<SDL_GameControllerButton> controllerHeld_;
  std::array<Sint16, SDL_CONTROLLER_AXIS_MAX> controllerAxes_{};
  std::vector<SDL_FingerID> fingers_;  // index + 1 is the pointer id
};

}  // namespace eng
