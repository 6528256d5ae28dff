// Keyboard, mouse, touch and game controllers mapped onto the virtual inputs
// through the game's table of bindings (InputBindings; the game's own table
// and docs/controls.md list what each device does). Every key is also a raw
// key by its lower-case name ("escape", "f3", "p"), unless the table moves
// that name onto other keys (a key entry with that raw target).
//
// Game controllers come and go while the game runs: a controller plugged in
// is opened when SDL reports it (SDL reports those present at start the same
// way), one pulled out is closed and lets go of what it held. With none the
// game never waits for one.
//
// A capture takes the next key, mouse button, controller button or stick
// move instead of feeding the table (a controls screen binding it); a finger
// on the screen ends a capture with nothing.
//
// The mouse and each finger are also UI pointers (UiSystem): the mouse is
// pointer 0, fingers 1 and up. Mouse events that SDL makes from touches are
// ignored, so a finger is never seen twice.
#pragma once

#include <SDL.h>

#include <array>
#include <filesystem>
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

  // What a capture took.
  struct Captured {
    enum class Kind { None, Key, Mouse, PadButton, PadAxis, Touch } kind = Kind::None;
    int code = 0;       // SDL_Keycode, SDL_BUTTON_*, SDL_GameControllerButton or SDL_GameControllerAxis
    int direction = 0;  // a stick or trigger: +1 or -1
  };
  // A stick or trigger is taken once it reads beyond this, either way.
  static constexpr float kCaptureThreshold = 0.6f;
  void beginCapture();
  void cancelCapture() { capturing_ = false; }
  bool capturing() const { return capturing_; }
  // The input the capture took (once), or none yet.
  bool takeCaptured(Captured& out);

  // Adds the controller mappings of FILE (SDL's gamecontrollerdb.txt format)
  // to SDL's built-in ones and those of SDL_GAMECONTROLLERCONFIG; a missing
  // file is no error. The number of mappings added, -1 on a bad file.
  static int addControllerMappings(const std::filesystem::path& file);

  // Controllers open now (hot-plug keeps it current).
  int controllerCount() const { return int(controllers_.size()); }
  // Closes every open controller (the display closing).
  void closeControllers();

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
  void updateControllerAxis(Input& in, std::string_view target) const;
  void updateRawKey(Input& in, std::string_view name) const;
  bool rawKeyClaimed(std::string_view name) const;
  void controllerAdded(int deviceIndex);
  void controllerRemoved(SDL_JoystickID id, Input& in);
  bool capture(const SDL_Event& e);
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
  std::vector<SDL_GameController*> controllers_;
  bool capturing_ = false;
  bool captureReady_ = false;
  Captured captured_;
};

}  // namespace eng
