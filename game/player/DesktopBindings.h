// The game's keyboard, mouse and game-controller bindings (docs/controls.md),
// as the player sees them: a list of actions ("Forward", "Jump", "Stomp"),
// each bound to some keys or mouse buttons and some controller buttons or
// stick moves. bindingTable turns that list into the device table the engine
// reads; what no player can move (mouse look, the right stick's look, the
// menus' Return and Escape, a controller's Start and A in the dialogs) is
// added to every table as it is.
//
//   ActionBindings b = defaultActionBindings();
//   bindExclusively(b, actionIndex(kActionJump), *DeviceBinding::parse("key H"));
//   display.devices().setBindings(bindingTable(b), input);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DeviceInput.h"
#include "engine/platform/InputBindings.h"

namespace game {

// Mouse movement onto the look axes, per pixel.
inline constexpr float kMouseLookPerPixel = 0.1f;
// The part of a stick's travel around its centre that reads as centred.
inline constexpr float kStickDeadZone = 0.18f;
// A trigger past this much of its travel holds a button.
inline constexpr float kTriggerPress = 12000.0f / 32767.0f;
// A stick past this much of its travel holds a button.
inline constexpr float kStickPress = 0.5f;

// One device input a player can bind: a key, a mouse button, a controller
// button, or one way of a stick or trigger.
struct DeviceBinding {
  enum class Device { Key, Mouse, PadButton, PadAxis };
  Device device = Device::Key;
  int code = 0;       // SDL_Keycode, SDL_BUTTON_*, SDL_GameControllerButton, SDL_GameControllerAxis
  int direction = 0;  // PadAxis: +1 or -1

  bool onController() const { return device == Device::PadButton || device == Device::PadAxis; }
  bool operator==(const DeviceBinding&) const = default;
  // The name in settings.json: "key Space", "mouse left", "pad a", "pad lefty-".
  std::string name() const;
  static std::optional<DeviceBinding> parse(std::string_view name);
  // What the screen shows: "Space", "Left mouse", "A", "Left stick up".
  std::string label() const;
  // The device's events for a press and its release, as the window would
  // deliver them (a stick moved fully that way and back).
  void events(SDL_Event& down, SDL_Event& up) const;
  // What a capture took, if it is a bindable input.
  static std::optional<DeviceBinding> from(const eng::DeviceInput::Captured& c);
};

// The forms an action is used in; two actions in no common form may share a binding.
enum FormMask : unsigned { kOnFoot = 1, kInCar = 2, kInFlight = 4, kEveryForm = 7 };

struct BindableAction {
  enum class Kind { Button, AxisUp, AxisDown, RawKey };
  const char* id;     // its name in settings.json
  const char* label;  // what the controls screen shows
  Kind kind;
  std::vector<const char*> targets;  // virtual buttons, axes, or the raw key's name
  unsigned forms;
};

inline constexpr const char* kActionJump = "Jump";
inline constexpr const char* kActionFireGuns = "FireGuns";
inline constexpr const char* kActionFireMissile = "FireMissile";

const std::vector<BindableAction>& bindableActions();
// The index of the action with that id, or -1.
int actionIndex(std::string_view id);

// What each action is bound to, by the index of bindableActions().
using ActionBindings = std::vector<std::vector<DeviceBinding>>;
ActionBindings defaultActionBindings();
eng::InputBindings bindingTable(const ActionBindings& bindings);
// The default table.
eng::InputBindings desktopBindings();

// Whether an action can take that kind of input (mouse buttons move no axis).
bool accepts(const BindableAction& action, const DeviceBinding& b);
// The other actions that share a binding with `action` in a form both are used in.
std::vector<int> conflictsOf(const ActionBindings& bindings, int action);
// Makes `b` the action's one binding of its kind (keyboard and mouse, or
// controller), replacing what it had of that kind; any other action that
// shares a form with it gives `b` up. Returns the actions that gave it up.
std::vector<int> bindExclusively(ActionBindings& bindings, int action, const DeviceBinding& b);

}  // namespace game
