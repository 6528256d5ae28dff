#include "engine/platform/DeviceInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

std::string keyName(SDL_Keycode k) {
  std::string s = SDL_GetKeyName(k);
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

template <class V, class T>
bool contains(const V& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

template <class V, class T>
void setHeld(V& v, const T& x, bool held) {
  auto it = std::find(v.begin(), v.end(), x);
  if (held && it == v.end()) v.push_back(x);
  if (!held && it != v.end()) v.erase(it);
}

// A reading of -1..1 with the dead zone cut out and the rest stretched back.
float shaped(float f, float deadZone) {
  const float m = std::abs(f);
  if (m < deadZone || m <= 0.0f) return 0.0f;
  return std::copysign((m - deadZone) / (1.0f - deadZone), f);
}

}  // namespace

bool DeviceInput::keyHeld(SDL_Keycode k) const { return k != SDLK_UNKNOWN && contains(keysHeld_, k); }

bool DeviceInput::controllerButtonHeld(SDL_GameControllerButton b) const { return contains(controllerHeld_, b); }

float DeviceInput::controllerAxis(SDL_GameControllerAxis a) const {
  if (a < 0 || a >= SDL_CONTROLLER_AXIS_MAX) return 0.0f;
  return std::clamp(float(controllerAxes_[size_t(a)]) / 32767.0f, -1.0f, 1.0f);
}

void DeviceInput::updateKeyButton(Input& in, std::string_view button) const {
  bool held = false;
  for (const auto& b : bindings_.keys) held = held || (b.button == button && keyHeld(b.key));
  in.setButton(button, InputSource::Keyboard, held);
}

void DeviceInput::updateKeyAxis(Input& in, std::string_view axis) const {
  bool pos = false, neg = false;
  for (const auto& a : bindings_.keyAxes) {
    if (a.axis != axis) continue;
    pos = pos || keyHeld(a.positive);
    neg = neg || keyHeld(a.negative);
  }
  in.setAxis(axis, InputSource::Keyboard, float(int(pos) - int(neg)));
}

void DeviceInput::updateMouseButton(Input& in, std::string_view button) const {
  bool held = false;
  for (const auto& b : bindings_.mouseButtons) {
    if (b.target != button || !(mouseHeld_ & SDL_BUTTON(b.button))) continue;
    held = held || !(b.button == SDL_BUTTON_LEFT && mouseOnUi_);
  }
  in.setButton(button, InputSource::Mouse, held);
}

void DeviceInput::updateControllerButton(Input& in, std::string_view target, bool rawKey) const {
  bool held = false;
  for (const auto& b : bindings_.controllerButtons)
    held = held || (b.target == target && b.rawKey == rawKey && controllerButtonHeld(b.button));
  if (rawKey) {
    in.setKey(target, held);
    return;
  }
  for (const auto& b : bindings_.controllerAxisButtons)
    held = held || (b.button == target && controllerAxis(b.axis) > b.threshold);
  in.setButton(target, InputSource::Gamepad, held);
}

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
  auto mousePixels = [&](int x, int y) { return Vec2{float(x) * scale.x, drawable.y - float(y) * scale.y}; };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) break;
      const SDL_Keycode k = e.key.keysym.sym;
      in.setKey(keyName(k), down);
      setHeld(keysHeld_, k, down);
      for (const auto& b : bindings_.keys)
        if (b.key == k) updateKeyButton(in, b.button);
      for (const auto& a : bindings_.keyAxes)
        if (a.negative == k || a.positive == k) updateKeyAxis(in, a.axis);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      for (const auto& m : bindings_.mouseMotion)
        in.addAxisDelta(m.axis, float(e.motion.xrel) * m.perPixelX - float(e.motion.yrel) * m.perPixelY);
      if (ui && !mouseLook_) {
        Vec2 p = mousePixels(e.motion.x, e.motion.y);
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
      if (button == SDL_BUTTON_LEFT) {
        const Vec2 p = mousePixels(e.button.x, e.button.y);
        if (down) {
          if (ui && !mouseLook_) ui->pointerDown(UiSystem::kMousePointer, p);
          mouseOnUi_ = ui && !mouseLook_ && ui->pointerOverUi(UiSystem::kMousePointer);
        } else {
          if (ui) ui->pointerUp(UiSystem::kMousePointer, p);
          mouseOnUi_ = false;
        }
      }
      if (down) mouseHeld_ |= SDL_BUTTON(button);
      else mouseHeld_ &= ~SDL_BUTTON(button);
      for (const auto& b : bindings_.mouseButtons)
        if (b.button == button) updateMouseButton(in, b.target);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!ui) break;
      Vec2 p{e.tfinger.x * drawable.x, (1.0f - e.tfinger.y) * drawable.y};
      int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) ui->pointerDown(id, p);
      else if (e.type == SDL_FINGERMOTION) ui->pointerMove(id, p);
      else {
        ui->pointerUp(id, p);
        fingers_[size_t(id - 1)] = -1;
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
      if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) break;
      controllerAxes_[size_t(axis)] = e.caxis.value;
      const float reading = controllerAxis(axis);
      for (const auto& a : bindings_.controllerAxes)
        if (a.axis == axis) in.setAxis(a.target, InputSource::Gamepad, shaped(reading, a.deadZone) * a.scale);
      for (const auto& b : bindings_.controllerAxisButtons)
        if (b.axis == axis) updateControllerButton(in, b.button, false);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
      setHeld(controllerHeld_, button, e.type == SDL_CONTROLLERBUTTONDOWN);
      for (const auto& b : bindings_.controllerButtons)
        if (b.button == button) updateControllerButton(in, b.target, b.rawKey);
      break;
    }
    default: break;
  }
}

void DeviceInput::releaseHeld() {
  keysHeld_.clear();
  mouseHeld_ = 0;
  mouseOnUi_ = false;
  controllerHeld_.clear();
  controllerAxes_.fill(0);
}

void DeviceInput::releaseController(Input& in) {
  for (const auto& b : bindings_.controllerButtons)
    if (b.rawKey && controllerButtonHeld(b.button)) in.setKey(b.target, false);
  controllerHeld_.clear();
  controllerAxes_.fill(0);
  in.releaseSource(InputSource::Gamepad);
}

void DeviceInput::releaseAll(Input& in, UiSystem* ui) {
  releaseController(in);
  releaseHeld();
  fingers_.clear();
  in.releaseSource(InputSource::Keyboard);
  in.releaseSource(InputSource::Mouse);
  in.releaseSource(InputSource::Touch);
  if (ui) ui->cancelAll();
}

void DeviceInput::setBindings(InputBindings bindings, Input& in) {
  releaseController(in);
  releaseHeld();
  in.releaseSource(InputSource::Keyboard);
  in.releaseSource(InputSource::Mouse);
  bindings_ = std::move(bindings);
}

}  // namespace eng
