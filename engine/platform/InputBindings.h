// What the keyboard, the mouse and a game controller feed: a table from
// device input to virtual buttons, virtual axes and raw keys. The engine
// names no virtual input of its own; the game supplies the table, and since
// it is plain data a settings screen can edit a copy and install it while the
// game runs (DeviceInput::setBindings).
//
// Several entries may feed one target: a button is held while any of them
// holds it; an axis fed by keys reads +1 while any of its positive keys is
// held, -1 for a negative key, 0 for both or none.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace eng {

struct InputBindings {
  // With `rawKey` the target is a raw key by name (a key the game reads by
  // name, moved onto another key). A raw key name that some key's entry
  // targets is then made only by the table: its own key no longer makes it
  // (an entry with SDLK_UNKNOWN claims the name with no key at all).
  struct KeyButton {
    SDL_Keycode key;
    std::string button;
    bool rawKey = false;
  };
  // Either key may be SDLK_UNKNOWN (a 0..1 axis has no negative key).
  struct KeyAxis {
    SDL_Keycode negative, positive;
    std::string axis;
  };
  // The left button is also the UI's mouse pointer: a press that lands on
  // the UI holds none of its buttons.
  struct MouseButton {
    Uint8 button;  // SDL_BUTTON_LEFT ...
    std::string target;
    bool rawKey = false;  // target is a raw key by name
  };
  // Movement adds to a relative axis: `perPixel` times the pixels moved to
  // the right (x) and up (y).
  struct MouseMotion {
    std::string axis;
    float perPixelX = 0.0f, perPixelY = 0.0f;
  };
  struct ControllerButton {
    SDL_GameControllerButton button;
    std::string target;
    bool rawKey = false;  // target is a raw key by name instead of a virtual button
  };
  // A stick or trigger onto an axis: the reading (-1..1, triggers 0..1) has
  // its dead zone cut out, the rest stretched back to full range, then scaled.
  // `half` +1 or -1 takes only that side of the reading (a stick's up onto
  // one side of an axis, its down onto the other); entries onto one axis add up.
  struct ControllerAxis {
    SDL_GameControllerAxis axis;
    std::string target;
    float scale = 1.0f;
    float deadZone = 0.0f;
    int half = 0;
  };
  // A stick or trigger that holds a button (or a raw key) while it reads
  // beyond `threshold`: above it, or below it for a negative threshold.
  struct ControllerAxisButton {
    SDL_GameControllerAxis axis;
    std::string button;
    float threshold = 0.5f;
    bool rawKey = false;
  };
  // A controller button that moves an axis to `value` while held (the d-pad
  // onto movement); it adds to the sticks' entries onto that axis.
  struct ControllerButtonAxis {
    SDL_GameControllerButton button;
    std::string axis;
    float value = 1.0f;
  };

  std::vector<KeyButton> keys;
  std::vector<KeyAxis> keyAxes;
  std::vector<MouseButton> mouseButtons;
  std::vector<MouseMotion> mouseMotion;
  std::vector<ControllerButton> controllerButtons;
  std::vector<ControllerAxis> controllerAxes;
  std::vector<ControllerAxisButton> controllerAxisButtons;
  std::vector<ControllerButtonAxis> controllerButtonAxes;
};

}  // namespace eng
