/*
 * Turns SDL events into virtual buttons, axes and raw keys, and into UI pointer calls. handle()
 * first offers an event to a running capture, then records what the device holds and recomputes
 * the targets bound to that input. The update methods work a target out from the whole held state,
 * not from the event, so two keys on one button do not cancel each other; the held state must
 * therefore change before they run. Dropping input (focus lost, new table, controller unplugged)
 * has to clear that held state and release the Input sources too.
 */
#include "engine/platform/DeviceInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

std::string keyName(SDL_Keycode k) {
  std::string s = SDL_GetKeyName(k);
  // The cast matters for names with bytes above 127: tolower() is undefined for a negative char.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

template <class V, class T>
bool contains(const V& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

template <class V, class T>
void setHeld(V& v, const T& x, bool held) {
  // Keeps the list free of duplicates: a second press adds nothing, so one release is enough, and
  // releasing what is not held does nothing.
  auto it = std::find(v.begin(), v.end(), x);
  if (held && it == v.end()) v.push_back(x);
  if (!held && it != v.end()) v.erase(it);
}

// A reading of -1..1 with the dead zone cut out and the rest stretched back.
float shaped(float f, float deadZone) {
  // With a dead zone of 0.2, a reading of -0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 and gets its sign
  // back as -0.5, so the output starts from 0 at the zone's edge instead of jumping to 0.2.
  const float m = std::abs(f);
  if (m < deadZone || m <= 0.0f) return 0.0f;
  return std::copysign((m - deadZone) / (1.0f - deadZone), f);
}

// The part of a reading an entry takes: all of it, or one side.
float sideOf(float reading, int half) {
  if (half > 0) return std::max(reading, 0.0f);
  if (half < 0) return std::min(reading, 0.0f);
  return reading;
}

// The threshold's sign picks the direction: -0.7 is beyond -0.5, and 0.7 is beyond 0.5. A reading
// equal to the threshold does not count.
bool beyond(float reading, float threshold) { return threshold < 0.0f ? reading < threshold : reading > threshold; }

}  // namespace

bool DeviceInput::keyHeld(SDL_Keycode k) const { return k != SDLK_UNKNOWN && contains(keysHeld_, k); }

bool DeviceInput::controllerButtonHeld(SDL_GameControllerButton b) const { return contains(controllerHeld_, b); }

float DeviceInput::controllerAxis(SDL_GameControllerAxis a) const {
  // SDL's invalid axis is -1, which would index outside the array.
  if (a < 0 || a >= SDL_CONTROLLER_AXIS_MAX) return 0.0f;
  // A Sint16 goes down to -32768, which divided by 32767 lies just below -1; the clamp cuts that
  // off.
  return std::clamp(float(controllerAxes_[size_t(a)]) / 32767.0f, -1.0f, 1.0f);
}

void DeviceInput::updateKeyButton(Input& in, std::string_view button) const {
  // One held key is enough, so letting go of one of two keys bound to the button leaves it held.
  bool held = false;
  for (const auto& b : bindings_.keys) held = held || (!b.rawKey && b.button == button && keyHeld(b.key));
  in.setButton(button, InputSource::Keyboard, held);
}

void DeviceInput::updateKeyAxis(Input& in, std::string_view axis) const {
  bool pos = false, neg = false;
  for (const auto& a : bindings_.keyAxes) {
    if (a.axis != axis) continue;
    pos = pos || keyHeld(a.positive);
    neg = neg || keyHeld(a.negative);
  }
  // Opposite keys held together give 1 - 1 = 0, and two keys on the same side still count as 1.
  in.setAxis(axis, InputSource::Keyboard, float(int(pos) - int(neg)));
}

void DeviceInput::updateMouseButton(Input& in, std::string_view button) const {
  bool held = false;
  for (const auto& b : bindings_.mouseButtons) {
    if (b.rawKey || b.target != button || !(mouseHeld_ & SDL_BUTTON(b.button))) continue;
    // A left press that landed on the UI does not hold the button. Other mouse buttons count even
    // over the UI, and raw key entries do not look at mouseOnUi_ at all.
    held = held || !(b.button == SDL_BUTTON_LEFT && mouseOnUi_);
  }
  in.setButton(button, InputSource::Mouse, held);
}

void DeviceInput::updateControllerButton(Input& in, std::string_view target, bool rawKey) const {
  // A raw key has one state shared by the devices, so it is worked out across their bindings and
  // not set for the gamepad source alone.
  if (rawKey) {
    updateRawKey(in, target);
    return;
  }
  bool held = false;
  for (const auto& b : bindings_.controllerButtons)
    held = held || (!b.rawKey && b.target == target && controllerButtonHeld(b.button));
  for (const auto& b : bindings_.controllerAxisButtons)
    held = held || (!b.rawKey && b.button == target && beyond(controllerAxis(b.axis), b.threshold));
  in.setButton(target, InputSource::Gamepad, held);
}

void DeviceInput::updateControllerAxis(Input& in, std::string_view target) const {
  // Contributions add up and are not clamped here: a stick giving 0.5 plus a button worth 1 passes
  // on 1.5.
  float value = 0.0f;
  for (const auto& a : bindings_.controllerAxes)
    if (a.target == target) value += shaped(sideOf(controllerAxis(a.axis), a.half), a.deadZone) * a.scale;
  for (const auto& b : bindings_.controllerButtonAxes)
    if (b.axis == target && controllerButtonHeld(b.button)) value += b.value;
  in.setAxis(target, InputSource::Gamepad, value);
}

bool DeviceInput::rawKeyClaimed(std::string_view name) const {
  // Looks at key entries alone. A mouse or controller entry that makes the same raw key adds to
  // the key's own press and does not replace it.
  return std::any_of(bindings_.keys.begin(), bindings_.keys.end(),
                     [&](const InputBindings::KeyButton& b) { return b.rawKey && b.button == name; });
}

// A raw key is held while any entry that makes it is held, or, when no key
// entry claims its name, while its own key is.
void DeviceInput::updateRawKey(Input& in, std::string_view name) const {
  bool held = false;
  for (const auto& b : bindings_.keys) held = held || (b.rawKey && b.button == name && keyHeld(b.key));
  for (const auto& b : bindings_.mouseButtons) held = held || (b.rawKey && b.target == name && (mouseHeld_ & SDL_BUTTON(b.button)));
  for (const auto& b : bindings_.controllerButtons)
    held = held || (b.rawKey && b.target == name && controllerButtonHeld(b.button));
  for (const auto& b : bindings_.controllerAxisButtons)
    held = held || (b.rawKey && b.button == name && beyond(controllerAxis(b.axis), b.threshold));
  if (!held && !rawKeyClaimed(name))
    for (SDL_Keycode k : keysHeld_) held = held || keyName(k) == name;
  in.setKey(name, held);
}

// Pointer ids are slot index + 1, since 0 is the mouse. A lifted finger's slot is marked -1 and
// not erased, because erasing would shift the ids of fingers still down. With fingers 1 and 2
// down, lifting the first and touching again gives id 1 once more. Without `create` an unknown
// finger gives -1, as happens to one still on the screen after releaseAll() cleared the list.
int DeviceInput::fingerPointer(SDL_FingerID id, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == id) return int(i) + 1;
  if (!create) return -1;
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == -1) {
      fingers_[i] = id;
      return int(i) + 1;
    }
  fingers_.push_back(id);
  return int(fingers_.size());
}

void DeviceInput::handle(const SDL_Event& e, Input& in, UiSystem* ui, Vec2 drawable, Vec2 scale) {
  // SDL counts y down from the top in window units, while the UI gets pixels counted up from the
  // bottom. With a scale of 2 and a drawable 1080 high, y = 100 becomes 1080 - 200 = 880.
  auto mousePixels = [&](int x, int y) { return Vec2{float(x) * scale.x, drawable.y - float(y) * scale.y}; };
  if (capturing_ && capture(e)) return;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      // A repeat changes no held state, and passing it on would note the device again for nothing.
      if (down && e.key.repeat) break;
      const SDL_Keycode k = e.key.keysym.sym;
      in.noteDevice(InputSource::Keyboard);
      setHeld(keysHeld_, k, down);
      // The key's own name is updated even when no binding mentions it; the loops below then
      // handle the entries this key feeds.
      updateRawKey(in, keyName(k));
      for (const auto& b : bindings_.keys) {
        if (b.key != k) continue;
        if (b.rawKey) updateRawKey(in, b.button);
        else updateKeyButton(in, b.button);
      }
      for (const auto& a : bindings_.keyAxes)
        if (a.negative == k || a.positive == k) updateKeyAxis(in, a.axis);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (e.motion.xrel != 0 || e.motion.yrel != 0) in.noteDevice(InputSource::Mouse);
      // yrel grows downwards, so it is subtracted: with a positive perPixelY, moving the mouse up
      // raises the axis. Motion is a delta to add up, unlike the held axes, which are set.
      for (const auto& m : bindings_.mouseMotion)
        in.addAxisDelta(m.axis, float(e.motion.xrel) * m.perPixelX - float(e.motion.yrel) * m.perPixelY);
      if (ui && !mouseLook_) {
        Vec2 p = mousePixels(e.motion.x, e.motion.y);
        // With the left button down the motion is a drag of the pressed pointer, otherwise just a
        // hover.
        if (e.motion.state & SDL_BUTTON_LMASK) ui->pointerMove(UiSystem::kMousePointer, p);
        else ui->hover(p);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Uint8 button = e.button.button;
      in.noteDevice(InputSource::Mouse);
      if (button == SDL_BUTTON_LEFT) {
        const Vec2 p = mousePixels(e.button.x, e.button.y);
        if (down) {
          if (ui && !mouseLook_) ui->pointerDown(UiSystem::kMousePointer, p);
          // Settled at the press and kept until the release, so dragging off a control does not
          // start the bound button. It must be set before updateMouseButton() below reads it.
          // During mouse look it stays false and the press goes to the bindings.
          mouseOnUi_ = ui && !mouseLook_ && ui->pointerOverUi(UiSystem::kMousePointer);
        } else {
          if (ui) ui->pointerUp(UiSystem::kMousePointer, p);
          mouseOnUi_ = false;
        }
      }
      // The bit has to change before the loop, as the update methods read mouseHeld_ and not the
      // event.
      if (down) mouseHeld_ |= SDL_BUTTON(button);
      else mouseHeld_ &= ~SDL_BUTTON(button);
      for (const auto& b : bindings_.mouseButtons) {
        if (b.button != button) continue;
        if (b.rawKey) updateRawKey(in, b.target);
        else updateMouseButton(in, b.target);
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      in.noteDevice(InputSource::Touch);
      if (!ui) break;
      // Finger positions are fractions of the window measured from its top left: 0.25 down a
      // drawable 1000 high becomes y = 750.
      Vec2 p{e.tfinger.x * drawable.x, (1.0f - e.tfinger.y) * drawable.y};
      // Only a press may open a slot, so the motion or release of an unknown finger is dropped
      // below.
      int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) ui->pointerDown(id, p);
      else if (e.type == SDL_FINGERMOTION) ui->pointerMove(id, p);
      else {
        ui->pointerUp(id, p);
        // The slot is freed after the UI has had its release, and the next finger to land may then
        // take the same id.
        fingers_[size_t(id - 1)] = -1;
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
      if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) break;
      // Kept per axis and not per controller: with two plugged in, the latest event on an axis
      // decides its reading.
      controllerAxes_[size_t(axis)] = e.caxis.value;
      // A resting stick's jitter is not the player picking up the controller.
      if (std::abs(controllerAxis(axis)) > 0.3f) in.noteDevice(InputSource::Gamepad);
      for (const auto& a : bindings_.controllerAxes)
        if (a.axis == axis) updateControllerAxis(in, a.target);
      // The same stick or trigger may also act as a button, so its threshold entries are checked
      // again on each motion.
      for (const auto& b : bindings_.controllerAxisButtons)
        if (b.axis == axis) updateControllerButton(in, b.button, b.rawKey);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
      setHeld(controllerHeld_, button, e.type == SDL_CONTROLLERBUTTONDOWN);
      in.noteDevice(InputSource::Gamepad);
      for (const auto& b : bindings_.controllerButtons)
        if (b.button == button) updateControllerButton(in, b.target, b.rawKey);
      for (const auto& b : bindings_.controllerButtonAxes)
        if (b.button == button) updateControllerAxis(in, b.axis);
      break;
    }
    // For an added device `which` is a device index; for a removed one, below, it is the instance
    // id. The two must not be mixed.
    case SDL_CONTROLLERDEVICEADDED: controllerAdded(e.cdevice.which); break;
    case SDL_JOYDEVICEADDED:
      // SDL sends this event for mapped controllers too; those are opened by the case above, so
      // just the unmapped ones are logged here.
      if (!SDL_IsGameController(e.jdevice.which)) {
        const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
        Log::info(std::string("A joystick without a controller mapping was plugged in (") + (name ? name : "unnamed") +
                  "): a line for it in gamecontrollerdb.txt makes it a controller");
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(e.cdevice.which, in); break;
    default: break;
  }
}

// Clears the device side alone. It has no Input, so its callers must release the sources
// themselves or the buttons would stay held there.
void DeviceInput::releaseHeld() {
  keysHeld_.clear();
  mouseHeld_ = 0;
  mouseOnUi_ = false;
  controllerHeld_.clear();
  controllerAxes_.fill(0);
}

void DeviceInput::releaseController(Input& in) {
  // Raw keys have no source to release, so their names are gathered while the held state still
  // tells which were pressed, and recomputed once it is cleared. A raw key that a keyboard key
  // also holds thus stays down.
  std::vector<std::string> raw;
  for (const auto& b : bindings_.controllerButtons)
    if (b.rawKey && controllerButtonHeld(b.button)) raw.push_back(b.target);
  for (const auto& b : bindings_.controllerAxisButtons)
    if (b.rawKey && beyond(controllerAxis(b.axis), b.threshold)) raw.push_back(b.button);
  controllerHeld_.clear();
  controllerAxes_.fill(0);
  for (const std::string& name : raw) updateRawKey(in, name);
  in.releaseSource(InputSource::Gamepad);
}

void DeviceInput::controllerAdded(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::error(std::string("A game controller could not be opened: ") + SDL_GetError());
    return;
  }
  // SDL reports a controller present at start once more after opening it.
  if (contains(controllers_, c)) {
    // SDL counts the opens of a controller, so this undoes just the second one and the pointer
    // already in the list stays valid.
    SDL_GameControllerClose(c);
    return;
  }
  controllers_.push_back(c);
  const char* name = SDL_GameControllerName(c);
  Log::info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void DeviceInput::controllerRemoved(SDL_JoystickID id, Input& in) {
  SDL_GameController* c = SDL_GameControllerFromInstanceID(id);
  // A controller that was never opened here is not in the list, and its removal must not let go of
  // what another one holds.
  auto it = std::find(controllers_.begin(), controllers_.end(), c);
  if (!c || it == controllers_.end()) return;
  controllers_.erase(it);
  SDL_GameControllerClose(c);
  Log::info("Game controller disconnected");
  // Buttons held on the controller that left are let go (another still
  // plugged in presses them again on its next event).
  releaseController(in);
}

int DeviceInput::addControllerMappings(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code form makes an unreadable path count as a missing file instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return 0;
  const int n = SDL_GameControllerAddMappingsFromFile(file.c_str());
  if (n < 0)
    Log::error("The controller mappings in " + file.string() + " cannot be read: " + SDL_GetError());
  else
    Log::info("Controller mappings added from " + file.string() + ": " + std::to_string(n));
  return n;
}

void DeviceInput::closeControllers() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  controllers_.clear();
}

// Starting again also drops an earlier result that nobody took.
void DeviceInput::beginCapture() {
  capturing_ = true;
  captureReady_ = false;
  captured_ = {};
}

bool DeviceInput::takeCaptured(Captured& out) {
  if (!captureReady_) return false;
  captureReady_ = false;
  out = captured_;
  return true;
}

// While capturing, the first press (never a release) is taken and fed to
// nothing else; releases still pass, so what was held before is let go.
bool DeviceInput::capture(const SDL_Event& e) {
  auto take = [&](Captured::Kind kind, int code, int direction) {
    captured_ = {kind, code, direction};
    captureReady_ = true;
    capturing_ = false;
    return true;
  };
  switch (e.type) {
    case SDL_KEYDOWN:
      // A key held since before the capture keeps repeating; the repeats are swallowed, so only a
      // fresh press is taken.
      if (e.key.repeat) return true;
      return take(Captured::Kind::Key, int(e.key.keysym.sym), 0);
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      return take(Captured::Kind::Mouse, int(e.button.button), 0);
    case SDL_CONTROLLERBUTTONDOWN: return take(Captured::Kind::PadButton, int(e.cbutton.button), 0);
    case SDL_CONTROLLERAXISMOTION: {
      // The event's own value is used, because controllerAxes_ has not been updated yet when the
      // capture sees it.
      const float v = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      if (std::abs(v) < kCaptureThreshold) return false;  // fed as usual, so the resting reading stays right
      return take(Captured::Kind::PadAxis, int(e.caxis.axis), v > 0 ? 1 : -1);
    }
    case SDL_FINGERDOWN:
      take(Captured::Kind::Touch, 0, 0);
      return false;  // the finger still works the screen
    default: return false;
  }
}

void DeviceInput::releaseAll(Input& in, UiSystem* ui) {
  // Must come before releaseHeld(), which clears the held state that releaseController() uses to
  // find its raw keys.
  releaseController(in);
  releaseHeld();
  fingers_.clear();
  in.releaseSource(InputSource::Keyboard);
  in.releaseSource(InputSource::Mouse);
  in.releaseSource(InputSource::Touch);
  if (ui) ui->cancelAll();
}

void DeviceInput::setBindings(InputBindings bindings, Input& in) {
  // Also has to run while the old table is in place, since it finds the raw keys to let go through
  // bindings_.
  releaseController(in);
  releaseHeld();
  in.releaseSource(InputSource::Keyboard);
  in.releaseSource(InputSource::Mouse);
  // Raw keys the old table made from keys, mouse buttons or sticks.
  std::vector<std::string> raw;
  for (const auto& b : bindings_.keys)
    if (b.rawKey) raw.push_back(b.button);
  for (const auto& b : bindings_.mouseButtons)
    if (b.rawKey) raw.push_back(b.target);
  for (const auto& b : bindings_.controllerAxisButtons)
    if (b.rawKey) raw.push_back(b.button);
  // The names were copied into `raw` because this assignment replaces the strings they came from.
  bindings_ = std::move(bindings);
  // The new table may not mention these names, in which case no later event of those inputs would
  // let them go.
  for (const std::string& name : raw) in.setKey(name, false);
}

}  // namespace eng
