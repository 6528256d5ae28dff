// Virtual inputs read by name: buttons (held, went down, went up) and axes in
// -1..1, plus raw keys. Devices, on-screen controls, scenario scripts and the
// bot feed them, each as its own source; the frame's input phase latches them,
// so "went down" holds for exactly one frame (and its physics steps).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class InputSource { Keyboard, Mouse, Gamepad, Touch, Script, Bot, Count };

class Input {
 public:
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  float getAxis(std::string_view name) const;
  bool getKey(std::string_view key) const;
  bool getKeyDown(std::string_view key) const;

  // Feeding. A held state stays until the same source changes it.
  void setButton(std::string_view name, InputSource source, bool held);
  // A press of one frame, even when it began and ended between two frames.
  void pressButton(std::string_view name);
  void setAxis(std::string_view name, InputSource source, float value);
  // A source's value is held to -limit..limit (1 unless set): a look axis
  // may read past 1, so a stick at full tilt can turn faster than one unit.
  void setAxisLimit(std::string_view name, float limit);
  // Relative axes such as "Mouse X" add up their movement until the next latch.
  void addAxisDelta(std::string_view name, float delta);
  void setKey(std::string_view key, bool held);
  void pressKey(std::string_view key);
  // Releases everything a source holds (a lost gamepad, a lost focus).
  void releaseSource(InputSource source);
  // Closes or opens a button to the keyboard, mouse and game controller. The
  // game closes it while the on-screen control it stands for is hidden, so a
  // key can do only what the screen offers. Other sources are not affected.
  void setDeviceGate(std::string_view name, bool open);
  // While a menu holds the devices (a dialog or panel with keyboard focus is
  // up), the keyboard, mouse and controller feed no virtual button or axis,
  // only raw keys: the arrows, Space and Tab that move the menu's focus do
  // not also walk, jump or switch the view behind it. Other sources go on.
  void holdDevicesForMenu(bool held) { menuHold_ = held; }
  bool devicesHeldForMenu() const { return menuHold_; }

  // The device the player last used, for the hints the screen shows:
  // Keyboard (the keyboard and the mouse), Gamepad or Touch. The device input
  // notes it; scripts and the bot leave it as it is.
  void noteDevice(InputSource s) { lastDevice_ = s == InputSource::Mouse ? InputSource::Keyboard : s; }
  InputSource lastDevice() const { return lastDevice_; }

  // What the last latch gave, read by a run's recorder: every button and key
  // held or not, every axis's value (a relative axis's movement of the frame).
  struct Latched {
    std::vector<std::pair<std::string, bool>> buttons, keys;
    struct AxisValue {
      std::string name;
      float value;
      bool relative;
    };
    std::vector<AxisValue> axes;
  };
  Latched latched() const;
  // Told of every UI button pressed and UI object dragged, by the object's
  // name, while a run is recorded; unset otherwise.
  std::function<void(const std::string& object)> onUiPress;
  std::function<void(const std::string& object, float dx, float dy)> onUiDrag;
  // Told of every UI button pressed, recorded or not: the game's click.
  std::function<void(const std::string& object)> onUiClick;

  // The frame's input phase, `frameSeconds` of real time after the last.
  // A value held on a relative axis (a stick on the look axes, beside the
  // mouse's per-frame movement) is a rate: it moves that much per frame at
  // kRateFrameSeconds, and in proportion to the frame's time otherwise, so a
  // stick turns the view as fast at 30 or 144 frames a second as at 60.
  static constexpr float kRateFrameSeconds = 1.0f / 60.0f;
  void latch(float frameSeconds = kRateFrameSeconds);
  void reset();

 private:
  static constexpr int kSources = static_cast<int>(InputSource::Count);
  struct Button {
    std::string name;
    bool source[kSources] = {};
    bool pulse = false;        // a press from the screen, a script or the bot
    bool devicePulse = false;  // a press from a key, mouse button or controller
    bool deviceGate = true;
    bool held = false, down = false, up = false;
  };
  struct Axis {
    std::string name;
    float source[kSources] = {};
    float delta = 0.0f;
    float value = 0.0f;
    float limit = 1.0f;
    bool relative = false;
  };
  Button& button(std::string_view name);
  Axis& axis(std::string_view name);
  const Button* findButton(std::string_view name) const;
  const Axis* findAxis(std::string_view name) const;
  std::vector<Button> buttons_, keys_;
  std::vector<Axis> axes_;
  InputSource lastDevice_ = InputSource::Keyboard;
  bool menuHold_ = false;
};

}  // namespace eng
