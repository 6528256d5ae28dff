/*
 * Turns the player's choice of keys, mouse buttons and controller inputs into the table the
 * engine's input reads. A DeviceBinding is one physical input, with a text form, a screen label
 * and a pair of events to imitate it. bindableActions() fixes the list of actions, and an action's
 * position there is its index in every ActionBindings. bindingTable() joins the two, spreading
 * each binding over the action's targets, while conflictsOf() and bindExclusively() keep one input
 * from serving two actions in the same form.
 */
#include "game/player/DesktopBindings.h"

#include <algorithm>
#include <cctype>

#include "game/gameplay/InputNames.h"

namespace game {

namespace {

using Device = DeviceBinding::Device;
using Kind = BindableAction::Kind;

// `name` is the word used in the text form and must stay stable for parse(); `label` is only for
// display.
struct MouseName {
  Uint8 button;
  const char* name;
  const char* label;
};
constexpr MouseName kMouseNames[] = {{SDL_BUTTON_LEFT, "left", "Left mouse"},
                                     {SDL_BUTTON_MIDDLE, "middle", "Middle mouse"},
                                     {SDL_BUTTON_RIGHT, "right", "Right mouse"},
                                     {SDL_BUTTON_X1, "x1", "Mouse 4"},
                                     {SDL_BUTTON_X2, "x2", "Mouse 5"}};

struct PadLabel {
  SDL_GameControllerButton button;
  const char* label;
};
constexpr PadLabel kPadLabels[] = {
    {SDL_CONTROLLER_BUTTON_A, "A"},          {SDL_CONTROLLER_BUTTON_B, "B"},
    {SDL_CONTROLLER_BUTTON_X, "X"},          {SDL_CONTROLLER_BUTTON_Y, "Y"},
    {SDL_CONTROLLER_BUTTON_BACK, "Back"},    {SDL_CONTROLLER_BUTTON_GUIDE, "Guide"},
    {SDL_CONTROLLER_BUTTON_START, "Start"},  {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Left stick press"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Right stick press"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LB"}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RB"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "D-pad up"}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-pad down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "D-pad left"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "D-pad right"},
};

// Triggers differ from sticks throughout: they pull one way, have their own press threshold and
// get no dead zone when used as an axis.
bool isTrigger(int axis) { return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT; }

DeviceBinding key(SDL_Keycode k) { return {Device::Key, int(k), 0}; }
DeviceBinding mouse(Uint8 b) { return {Device::Mouse, int(b), 0}; }
DeviceBinding pad(SDL_GameControllerButton b) { return {Device::PadButton, int(b), 0}; }
DeviceBinding stick(SDL_GameControllerAxis a, int direction) { return {Device::PadAxis, int(a), direction}; }

// Keyboard and mouse count as one kind and the whole controller as the other, so replacing a
// binding on one side leaves the other side alone.
bool sameKind(const DeviceBinding& a, const DeviceBinding& b) { return a.onController() == b.onController(); }

}  // namespace

// Writes the form that parse() reads: a device word, one space, then the name, as in "key Space"
// or "pad lefty-". Axes end in their direction's sign.
std::string DeviceBinding::name() const {
  switch (device) {
    case Device::Key: return std::string("key ") + SDL_GetKeyName(SDL_Keycode(code));
    case Device::Mouse:
      for (const MouseName& m : kMouseNames)
        if (m.button == code) return std::string("mouse ") + m.name;
      return "mouse " + std::to_string(code);
    case Device::PadButton: {
      const char* s = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(code));
      // SDL returns null for a code it has no name for, and a std::string must not be built from
      // null.
      return std::string("pad ") + (s ? s : "?");
    }
    case Device::PadAxis: {
      const char* s = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(code));
      return std::string("pad ") + (s ? s : "?") + (direction < 0 ? "-" : "+");
    }
  }
  return {};
}

// Reads the text form back and returns nullopt for whatever it does not recognise, so a caller can
// tell a bad entry from a real binding.
std::optional<DeviceBinding> DeviceBinding::parse(std::string_view text) {
  const size_t space = text.find(' ');
  // Only the first space splits, so "key Left Shift" keeps "Left Shift" whole. Text with nothing
  // after the space is refused, which also makes the later call to back() valid.
  if (space == std::string_view::npos || space + 1 >= text.size()) return std::nullopt;
  const std::string_view kind = text.substr(0, space);
  const std::string rest(text.substr(space + 1));
  if (kind == "key") {
    const SDL_Keycode k = SDL_GetKeyFromName(rest.c_str());
    if (k == SDLK_UNKNOWN) return std::nullopt;
    return key(k);
  }
  if (kind == "mouse") {
    for (const MouseName& m : kMouseNames)
      if (rest == m.name) return mouse(m.button);
    return std::nullopt;
  }
  if (kind != "pad") return std::nullopt;
  // Buttons are tried first because their names carry no sign; what is left must be an axis with a
  // direction.
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(rest.c_str());
  if (b != SDL_CONTROLLER_BUTTON_INVALID) return pad(b);
  const char sign = rest.back();
  if (sign != '+' && sign != '-') return std::nullopt;
  // The sign is cut off before SDL sees the name: "leftx-" looks up "leftx" and gives direction
  // -1.
  const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(rest.substr(0, rest.size() - 1).c_str());
  if (a == SDL_CONTROLLER_AXIS_INVALID) return std::nullopt;
  if (isTrigger(a) && sign == '-') return std::nullopt;  // a trigger only pulls one way
  return stick(a, sign == '-' ? -1 : 1);
}

std::string DeviceBinding::label() const {
  switch (device) {
    case Device::Key: return SDL_GetKeyName(SDL_Keycode(code));
    case Device::Mouse:
      for (const MouseName& m : kMouseNames)
        if (m.button == code) return m.label;
      return "Mouse " + std::to_string(code);
    case Device::PadButton:
      for (const PadLabel& p : kPadLabels)
        if (p.button == code) return p.label;
      // Without a label of its own the button shows its SDL name, with the four characters of "pad
      // " cut off.
      return name().substr(4);
    case Device::PadAxis:
      switch (code) {
        case SDL_CONTROLLER_AXIS_LEFTX: return direction < 0 ? "Left stick left" : "Left stick right";
        // SDL's vertical stick axes grow downwards, so the negative direction is up.
        case SDL_CONTROLLER_AXIS_LEFTY: return direction < 0 ? "Left stick up" : "Left stick down";
        case SDL_CONTROLLER_AXIS_RIGHTX: return direction < 0 ? "Right stick left" : "Right stick right";
        case SDL_CONTROLLER_AXIS_RIGHTY: return direction < 0 ? "Right stick up" : "Right stick down";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LT";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RT";
        default: return name().substr(4);
      }
  }
  return {};
}

// Builds the press and release that imitate this input. Only the type and the identifying field
// are set, plus the value for an axis; the rest, such as the scancode, stays zero.
void DeviceBinding::events(SDL_Event& down, SDL_Event& up) const {
  down = {};
  up = {};
  switch (device) {
    case Device::Key:
      down.type = SDL_KEYDOWN;
      up.type = SDL_KEYUP;
      down.key.keysym.sym = up.key.keysym.sym = SDL_Keycode(code);
      break;
    case Device::Mouse:
      down.type = SDL_MOUSEBUTTONDOWN;
      up.type = SDL_MOUSEBUTTONUP;
      down.button.button = up.button.button = Uint8(code);
      break;
    case Device::PadButton:
      down.type = SDL_CONTROLLERBUTTONDOWN;
      up.type = SDL_CONTROLLERBUTTONUP;
      down.cbutton.button = up.cbutton.button = Uint8(code);
      break;
    case Device::PadAxis:
      down.type = up.type = SDL_CONTROLLERAXISMOTION;
      down.caxis.axis = up.caxis.axis = Uint8(code);
      // A press is full deflection and the release below is the centre. Both directions use 32767
      // in size, which keeps them symmetric and within the signed 16-bit range.
      down.caxis.value = direction < 0 ? -32767 : 32767;
      up.caxis.value = 0;
      break;
  }
}

// Converts what the input layer captured into a binding; a direction is kept only for axes, and a
// capture of another kind yields nullopt.
std::optional<DeviceBinding> DeviceBinding::from(const eng::DeviceInput::Captured& c) {
  using K = eng::DeviceInput::Captured::Kind;
  switch (c.kind) {
    case K::Key: return key(SDL_Keycode(c.code));
    case K::Mouse: return mouse(Uint8(c.code));
    case K::PadButton: return pad(SDL_GameControllerButton(c.code));
    case K::PadAxis: return stick(SDL_GameControllerAxis(c.code), c.direction);
    default: return std::nullopt;
  }
}

// The order matters: the position in this list is the index used by actionIndex(), the tables and
// the conflict checks, so inserting a row shifts all rows after it. Opposite actions such as
// Forward and Back share their targets and differ only in AxisUp or AxisDown. The list is built on
// the first call and shared afterwards.
const std::vector<BindableAction>& bindableActions() {
  using namespace inputs;
  // The robot's guns and the car's fire together from one binding: only one
  // of the two bodies is in play at a time. Movement drives the car too.
  static const std::vector<BindableAction> actions = {
      {"MoveForward", "Forward", Kind::AxisUp, {kVertical, kCarThrottle}, kEveryForm},
      {"MoveBack", "Back", Kind::AxisDown, {kVertical, kCarThrottle}, kEveryForm},
      {"TurnLeft", "Left", Kind::AxisDown, {kHorizontal, kCarSteer}, kEveryForm},
      {"TurnRight", "Right", Kind::AxisUp, {kHorizontal, kCarSteer}, kEveryForm},
      {kActionJump, "Jump", Kind::Button, {kJump}, kOnFoot},
      {kActionFireGuns, "Fire guns", Kind::Button, {kFireBullets, kFireBullets1}, kEveryForm},
      {kActionFireMissile, "Fire missile", Kind::Button, {kFireMissile, kFireMissile1}, kEveryForm},
      {"Crouch", "Crouch", Kind::RawKey, {kKeyCrouch}, kOnFoot},
      {"Stomp", "Stomp", Kind::RawKey, {kKeyStomp}, kOnFoot},
      {"ShootingMode", "Shooting mode", Kind::RawKey, {kKeyShootingMode}, kOnFoot},
      {"ChangeCar", "Car / robot", Kind::RawKey, {kKeyChangeCar}, kOnFoot | kInCar},
      {"PlaneForm", "Plane / land", Kind::RawKey, {kKeyPlaneForm}, kOnFoot | kInFlight},
      {"Brake", "Brake (car)", Kind::AxisUp, {kCarBrake}, kInCar},
      {"ThrottleUp", "Throttle up (plane)", Kind::AxisUp, {kPlaneThrottle}, kInFlight},
      {"ThrottleDown", "Throttle down (plane)", Kind::AxisDown, {kPlaneThrottle}, kInFlight},
  };
  return actions;
}

// Returns -1 for an unknown id; check it before using the result as an index.
int actionIndex(std::string_view id) {
  const auto& actions = bindableActions();
  for (size_t i = 0; i < actions.size(); ++i)
    if (id == actions[i].id) return int(i);
  return -1;
}

// Space stands for both Jump and Brake without a clash, because one is listed for kOnFoot and the
// other for kInCar.
ActionBindings defaultActionBindings() {
  ActionBindings b(bindableActions().size());
  // Each id given here must exist in bindableActions(): the cast would turn a -1 into a huge
  // index.
  auto set = [&](std::string_view id, std::vector<DeviceBinding> list) { b[size_t(actionIndex(id))] = std::move(list); };
  set("MoveForward", {key(SDLK_w), key(SDLK_UP), stick(SDL_CONTROLLER_AXIS_LEFTY, -1)});
  set("MoveBack", {key(SDLK_s), key(SDLK_DOWN), stick(SDL_CONTROLLER_AXIS_LEFTY, 1)});
  set("TurnLeft", {key(SDLK_a), key(SDLK_LEFT), stick(SDL_CONTROLLER_AXIS_LEFTX, -1)});
  set("TurnRight", {key(SDLK_d), key(SDLK_RIGHT), stick(SDL_CONTROLLER_AXIS_LEFTX, 1)});
  set(kActionJump, {key(SDLK_SPACE), pad(SDL_CONTROLLER_BUTTON_A)});
  set(kActionFireGuns, {key(SDLK_j), key(SDLK_LCTRL), mouse(SDL_BUTTON_LEFT), pad(SDL_CONTROLLER_BUTTON_X),
                        stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1)});
  set(kActionFireMissile, {key(SDLK_k), key(SDLK_e), mouse(SDL_BUTTON_RIGHT), pad(SDL_CONTROLLER_BUTTON_B),
                           pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)});
  set("Crouch", {key(SDLK_c), pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN)});
  set("Stomp", {key(SDLK_g), pad(SDL_CONTROLLER_BUTTON_LEFTSTICK)});
  set("ShootingMode", {key(SDLK_q), key(SDLK_TAB), pad(SDL_CONTROLLER_BUTTON_RIGHTSTICK)});
  set("ChangeCar", {key(SDLK_v), pad(SDL_CONTROLLER_BUTTON_Y)});
  set("PlaneForm", {key(SDLK_t), pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)});
  set("Brake", {key(SDLK_SPACE), key(SDLK_LSHIFT), stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1)});
  set("ThrottleUp", {key(SDLK_r), stick(SDL_CONTROLLER_AXIS_RIGHTY, -1)});
  set("ThrottleDown", {key(SDLK_f), stick(SDL_CONTROLLER_AXIS_RIGHTY, 1)});
  return b;
}

// Starts with the fixed entries and then adds the player's, so a rebinding never takes away mouse
// look, pause or menu movement.
eng::InputBindings bindingTable(const ActionBindings& bindings) {
  using namespace inputs;
  eng::InputBindings t;
  // What no player moves: mouse look, the right stick's look (twice as fast
  // as a full-range axis), a controller's Start for pause and A for the
  // dialogs' confirm.
  t.mouseMotion = {{kMouseX, kMouseLookPerPixel, 0.0f}, {kMouseY, 0.0f, kMouseLookPerPixel}};
  t.controllerAxes = {{SDL_CONTROLLER_AXIS_RIGHTX, kMouseX, 2.0f, kStickDeadZone},
                      {SDL_CONTROLLER_AXIS_RIGHTY, kMouseY, -2.0f, kStickDeadZone}};
  // The last field is the same raw flag the loop below sets for RawKey actions. These entries
  // stand beside the player's own: by default A both confirms and jumps.
  t.controllerButtons = {{SDL_CONTROLLER_BUTTON_START, kKeyEscape, true},
                         {SDL_CONTROLLER_BUTTON_A, kKeyConfirm, true},
                         {SDL_CONTROLLER_BUTTON_B, kPadCancel, true},
                         // The menus' focus moves with the d-pad as with the arrows.
                         {SDL_CONTROLLER_BUTTON_DPAD_UP, kKeyUp, true},
                         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kKeyDown, true},
                         {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kKeyLeft, true},
                         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kKeyRight, true}};
  const auto& actions = bindableActions();
  // Bounded by both lists, so a table shorter than the action list gives its missing actions no
  // entries at all.
  for (size_t i = 0; i < actions.size() && i < bindings.size(); ++i) {
    const BindableAction& a = actions[i];
    const float sign = a.kind == Kind::AxisDown ? -1.0f : 1.0f;
    // The raw key is the table's alone, bound or not: its own key no longer makes it.
    if (a.kind == Kind::RawKey)
      for (const char* target : a.targets) t.keys.push_back({SDLK_UNKNOWN, target, true});
    for (const DeviceBinding& b : bindings[i]) {
      if (!accepts(a, b)) continue;
      // Each binding is repeated for each target: the five default bindings of the guns, with two
      // targets, make ten entries.
      for (const char* target : a.targets) {
        switch (a.kind) {
          case Kind::Button:
          case Kind::RawKey: {
            const bool raw = a.kind == Kind::RawKey;
            if (b.device == Device::Key) t.keys.push_back({SDL_Keycode(b.code), target, raw});
            if (b.device == Device::Mouse) t.mouseButtons.push_back({Uint8(b.code), target, raw});
            if (b.device == Device::PadButton)
              t.controllerButtons.push_back({SDL_GameControllerButton(b.code), target, raw});
            if (b.device == Device::PadAxis) {
              // The threshold takes the binding's sign, so a stick pushed left has to pass a
              // negative value.
              const float press = isTrigger(b.code) ? kTriggerPress : kStickPress;
              t.controllerAxisButtons.push_back(
                  {SDL_GameControllerAxis(b.code), target, press * float(b.direction), raw});
            }
            break;
          }
          case Kind::AxisUp:
          case Kind::AxisDown:
            if (b.device == Device::Key) {
              const SDL_Keycode k = SDL_Keycode(b.code);
              // An action fills one end of a key axis and leaves the other unknown: W becomes the
              // positive end for Forward, S the negative end for Back, as separate entries with
              // the same target.
              t.keyAxes.push_back(sign > 0 ? eng::InputBindings::KeyAxis{SDLK_UNKNOWN, k, target}
                                           : eng::InputBindings::KeyAxis{k, SDLK_UNKNOWN, target});
            }
            if (b.device == Device::PadButton)
              t.controllerButtonAxes.push_back({SDL_GameControllerButton(b.code), target, sign});
            if (b.device == Device::PadAxis)
              t.controllerAxes.push_back({SDL_GameControllerAxis(b.code), target, sign * float(b.direction),
                                          isTrigger(b.code) ? 0.0f : kStickDeadZone, b.direction});
            break;
        }
      }
    }
  }
  return t;
}

eng::InputBindings desktopBindings() { return bindingTable(defaultActionBindings()); }

// Axis actions refuse the mouse, for which bindingTable() has no axis case; the other kinds take
// any device.
bool accepts(const BindableAction& action, const DeviceBinding& b) {
  const bool axis = action.kind == Kind::AxisUp || action.kind == Kind::AxisDown;
  return !(axis && b.device == Device::Mouse);
}

// Lists the other actions that share at least one binding with this one, in table order and each
// once, thanks to the break. An index outside the table gives an empty list.
std::vector<int> conflictsOf(const ActionBindings& bindings, int action) {
  std::vector<int> out;
  const auto& actions = bindableActions();
  if (action < 0 || size_t(action) >= bindings.size()) return out;
  for (size_t j = 0; j < bindings.size() && j < actions.size(); ++j) {
    // Two actions clash only if some form has both. "Car / robot" and "Plane / land" overlap on
    // foot, so the same key on both is a conflict, while Brake and Jump have no form in common.
    if (int(j) == action || !(actions[j].forms & actions[size_t(action)].forms)) continue;
    for (const DeviceBinding& b : bindings[size_t(action)])
      if (std::find(bindings[j].begin(), bindings[j].end(), b) != bindings[j].end()) {
        out.push_back(int(j));
        break;
      }
  }
  return out;
}

// Gives `b` to one action, takes it from those that share a form with it, and returns the indices
// of the losers so the caller can report them. A refused request changes nothing and also returns
// an empty list, just as when nobody loses.
std::vector<int> bindExclusively(ActionBindings& bindings, int action, const DeviceBinding& b) {
  std::vector<int> losers;
  const auto& actions = bindableActions();
  if (action < 0 || size_t(action) >= bindings.size() || !accepts(actions[size_t(action)], b)) return losers;
  // The other lists are cleared before the action's own is touched; a loser may end up with no
  // binding left.
  for (size_t j = 0; j < bindings.size() && j < actions.size(); ++j) {
    if (int(j) == action || !(actions[j].forms & actions[size_t(action)].forms)) continue;
    auto& list = bindings[j];
    const auto it = std::find(list.begin(), list.end(), b);
    if (it == list.end()) continue;
    list.erase(it);
    losers.push_back(int(j));
  }
  // The new binding takes the place of the first it replaces, so a list keeps its order.
  auto& own = bindings[size_t(action)];
  const auto first = std::find_if(own.begin(), own.end(), [&](const DeviceBinding& x) { return sameKind(x, b); });
  // With nothing of its kind to replace, a keyboard or mouse binding goes to the front and a
  // controller one to the end.
  const size_t at = first == own.end() ? (b.onController() ? own.size() : 0) : size_t(first - own.begin());
  own.erase(std::remove_if(own.begin(), own.end(), [&](const DeviceBinding& x) { return sameKind(x, b); }), own.end());
  own.insert(own.begin() + std::ptrdiff_t(std::min(at, own.size())), b);
  return losers;
}

}  // namespace game
