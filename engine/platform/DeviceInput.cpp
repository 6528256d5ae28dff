#include "engine/platform/DeviceInput.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

std::string keyName(SDL_Keycode k) {
  std::string s = SDL_GetKeyName(k);
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void setBoth(Input& in, const char* a, const char* b, InputSource src, bool held) {
  in.setButton(a, src, held);
  in.setButton(b, src, held);
}

float stick(Sint16 v) {
  float f = std::clamp(float(v) / 32767.0f, -1.0f, 1.0f);
  float m = std::abs(f);
  if (m < DeviceInput::kStickDeadZone) return 0.0f;
  return std::copysign((m - DeviceInput::kStickDeadZone) / (1.0f - DeviceInput::kStickDeadZone), f);
}

}  // namespace

void DeviceInput::updateKeyboardAxes(Input& in) {
  const float h = float(int(right_) - int(left_)), v = float(int(up_) - int(down_));
  in.setAxis("Horizontal", InputSource::Keyboard, h);
  in.setAxis("Vertical", InputSource::Keyboard, v);
  in.setAxis("CarSteer", InputSource::Keyboard, h);
  in.setAxis("CarThrottle", InputSource::Keyboard, v);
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
      bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) break;
      SDL_Keycode k = e.key.keysym.sym;
      in.setKey(keyName(k), down);
      switch (k) {
        case SDLK_a: case SDLK_LEFT: left_ = down; updateKeyboardAxes(in); break;
        case SDLK_d: case SDLK_RIGHT: right_ = down; updateKeyboardAxes(in); break;
        case SDLK_w: case SDLK_UP: up_ = down; updateKeyboardAxes(in); break;
        case SDLK_s: case SDLK_DOWN: down_ = down; updateKeyboardAxes(in); break;
        case SDLK_SPACE:
          in.setButton("Jump", InputSource::Keyboard, down);
          in.setAxis("CarBrake", InputSource::Keyboard, down ? 1.0f : 0.0f);
          break;
        case SDLK_LSHIFT: in.setAxis("CarBrake", InputSource::Keyboard, down ? 1.0f : 0.0f); break;
        case SDLK_j: case SDLK_LCTRL: setBoth(in, "FireBullets", "FireBullets1", InputSource::Keyboard, down); break;
        case SDLK_k: case SDLK_e: setBoth(in, "FireMissile", "FireMissile1", InputSource::Keyboard, down); break;
        default: break;
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      in.addAxisDelta("Mouse X", float(e.motion.xrel) * kMouseAxisPerPixel);
      in.addAxisDelta("Mouse Y", -float(e.motion.yrel) * kMouseAxisPerPixel);
      if (ui) {
        Vec2 p = mousePixels(e.motion.x, e.motion.y);
        if (e.motion.state & SDL_BUTTON_LMASK) ui->pointerMove(UiSystem::kMousePointer, p);
        else ui->hover(p);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vec2 p = mousePixels(e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (down) {
          if (ui) ui->pointerDown(UiSystem::kMousePointer, p);
          mouseOnUi_ = ui && ui->pointerOverUi(UiSystem::kMousePointer);
          if (!mouseOnUi_) setBoth(in, "FireBullets", "FireBullets1", InputSource::Mouse, true);
        } else {
          if (ui) ui->pointerUp(UiSystem::kMousePointer, p);
          setBoth(in, "FireBullets", "FireBullets1", InputSource::Mouse, false);
          mouseOnUi_ = false;
        }
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        setBoth(in, "FireMissile", "FireMissile1", InputSource::Mouse, down);
      }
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
      float v = stick(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          in.setAxis("Horizontal", InputSource::Gamepad, v);
          in.setAxis("CarSteer", InputSource::Gamepad, v);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          in.setAxis("Vertical", InputSource::Gamepad, -v);
          in.setAxis("CarThrottle", InputSource::Gamepad, -v);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          in.setAxis("CarBrake", InputSource::Gamepad, std::clamp(float(e.caxis.value) / 32767.0f, 0.0f, 1.0f));
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX: in.setAxis("Mouse X", InputSource::Gamepad, v * 2.0f); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: in.setAxis("Mouse Y", InputSource::Gamepad, -v * 2.0f); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          setBoth(in, "FireBullets", "FireBullets1", InputSource::Gamepad, e.caxis.value > 12000);
          break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: in.setButton("Jump", InputSource::Gamepad, down); break;
        case SDL_CONTROLLER_BUTTON_X: setBoth(in, "FireBullets", "FireBullets1", InputSource::Gamepad, down); break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          setBoth(in, "FireMissile", "FireMissile1", InputSource::Gamepad, down);
          break;
        case SDL_CONTROLLER_BUTTON_START: in.setKey("escape", down); break;
        default: break;
      }
      break;
    }
    default: break;
  }
}

void DeviceInput::releaseAll(Input& in, UiSystem* ui) {
  left_ = right_ = up_ = down_ = false;
  mouseOnUi_ = false;
  fingers_.clear();
  in.releaseSource(InputSource::Keyboard);
  in.releaseSource(InputSource::Mouse);
  in.releaseSource(InputSource::Gamepad);
  in.releaseSource(InputSource::Touch);
  if (ui) ui->cancelAll();
}

}  // namespace eng
