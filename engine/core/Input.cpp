/*
 * Collects input from several sources between frames and turns it into one stable state per frame.
 * The setters only record per-source values, pulses and movement; latch merges them into held,
 * down, up and axis values, which the getters then read until the next latch. Feeding a name
 * creates its entry, while reading an unknown name gives false or zero and creates nothing.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
template <class V>
auto* findIn(V& v, std::string_view name) {
  for (auto& e : v)
    if (e.name == name) return &e;
  // The cast gives both returns the same pointer type, as auto deduction requires; v[0] is never
  // evaluated, so an empty list is fine.
  return static_cast<decltype(&v[0])>(nullptr);
}
}  // namespace

// The reference holds only until another button is added, since growing the vector may move its
// entries.
Input::Button& Input::button(std::string_view name) {
  if (auto* b = findIn(buttons_, name)) return *b;
  buttons_.push_back(Button{std::string(name)});
  return buttons_.back();
}

Input::Axis& Input::axis(std::string_view name) {
  if (auto* a = findIn(axes_, name)) return *a;
  axes_.push_back(Axis{std::string(name)});
  return axes_.back();
}

const Input::Button* Input::findButton(std::string_view name) const {
  for (const auto& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}
const Input::Axis* Input::findAxis(std::string_view name) const {
  for (const auto& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

bool Input::getButton(std::string_view name) const {
  const Button* b = findButton(name);
  return b && b->held;
}
bool Input::getButtonDown(std::string_view name) const {
  const Button* b = findButton(name);
  return b && b->down;
}
bool Input::getButtonUp(std::string_view name) const {
  const Button* b = findButton(name);
  return b && b->up;
}
float Input::getAxis(std::string_view name) const {
  const Axis* a = findAxis(name);
  return a ? a->value : 0.0f;
}
bool Input::getKey(std::string_view key) const {
  for (const auto& k : keys_)
    if (k.name == key) return k.held;
  return false;
}
bool Input::getKeyDown(std::string_view key) const {
  for (const auto& k : keys_)
    if (k.name == key) return k.down;
  return false;
}

namespace {
bool isDevice(int s) {
  return s == static_cast<int>(InputSource::Keyboard) || s == static_cast<int>(InputSource::Mouse) ||
         s == static_cast<int>(InputSource::Gamepad);
}
}  // namespace

void Input::setButton(std::string_view name, InputSource s, bool held) {
  Button& b = button(name);
  const int i = static_cast<int>(s);
  // Only the change from released to held sets a pulse, so repeated reports of a held button add
  // no new press.
  if (held && !b.source[i]) (isDevice(i) ? b.devicePulse : b.pulse) = true;  // a press that ends before the latch still counts
  b.source[i] = held;
}

void Input::setDeviceGate(std::string_view name, bool open) { button(name).deviceGate = open; }
void Input::pressButton(std::string_view name) { button(name).pulse = true; }

void Input::setAxis(std::string_view name, InputSource s, float value) {
  // NaN would pass through clamp and then upset the magnitude comparison in latch.
  if (!std::isfinite(value)) value = 0.0f;
  Axis& a = axis(name);
  a.source[static_cast<int>(s)] = std::clamp(value, -a.limit, a.limit);
}
void Input::setAxisLimit(std::string_view name, float limit) {
  if (std::isfinite(limit) && limit > 0.0f) axis(name).limit = limit;
}
void Input::addAxisDelta(std::string_view name, float delta) {
  if (!std::isfinite(delta)) return;
  Axis& a = axis(name);
  // Once moved by a delta, an axis stays relative until reset.
  a.relative = true;
  a.delta += delta;
}

void Input::setKey(std::string_view key, bool held) {
  Button* k = findIn(keys_, key);
  if (!k) {
    keys_.push_back(Button{std::string(key)});
    k = &keys_.back();
  }
  if (held && !k->source[0]) k->pulse = true;
  k->source[0] = held;
}
// The pulse outlives the release, so a key that was up still reads as held and down for one latch.
void Input::pressKey(std::string_view key) {
  setKey(key, true);
  setKey(key, false);
}

void Input::releaseSource(InputSource s) {
  for (auto& b : buttons_) b.source[static_cast<int>(s)] = false;
  for (auto& a : axes_) a.source[static_cast<int>(s)] = 0.0f;
}

void Input::latch(float frameSeconds) {
  // Scales held values on relative axes: a frame of 1/30 s gives 2, so a stick at 0.5 adds 1.0; a
  // bad or negative time gives 0.
  const float rate = std::isfinite(frameSeconds) && frameSeconds > 0.0f ? frameSeconds / kRateFrameSeconds : 0.0f;
  auto latchButtons = [](std::vector<Button>& v, bool menuHold) {
    for (auto& b : v) {
      const bool gate = b.deviceGate && !menuHold;
      bool any = b.pulse || (gate && b.devicePulse);
      for (int i = 0; i < kSources; ++i) any = any || (b.source[i] && (gate || !isDevice(i)));
      // Both edges compare with the held state of the previous latch, so they must be worked out
      // before held is overwritten.
      b.down = (!b.held && any) || (b.pulse && !b.held);
      b.up = b.held && !any;
      b.held = any;
      b.pulse = false;
      // Cleared even when the gate is shut, so a tap made meanwhile does not fire once it opens.
      b.devicePulse = false;
    }
  };
  latchButtons(buttons_, menuHold_);
  // Raw keys ignore the menu hold, since the menu itself is moved by them.
  latchButtons(keys_, false);
  for (auto& a : axes_) {
    // The source furthest from zero wins with its sign: 0.5 and -0.8 give -0.8. On a tie the
    // earlier source stays.
    float best = 0.0f;
    for (int i = 0; i < kSources; ++i)
      if (!(menuHold_ && isDevice(i)) && std::fabs(a.source[i]) > std::fabs(best)) best = a.source[i];
    // Relative axes report the movement since the last frame, unclamped.
    a.value = a.relative ? a.delta + best * rate : best;
    a.delta = 0.0f;
  }
}

Input::Latched Input::latched() const {
  Latched l;
  for (const auto& b : buttons_) l.buttons.emplace_back(b.name, b.held);
  for (const auto& k : keys_) l.keys.emplace_back(k.name, k.held);
  for (const auto& a : axes_) l.axes.push_back({a.name, a.value, a.relative});
  return l;
}

void Input::reset() {
  // Dropping the entries also forgets gates, axis limits and relative flags; the menu hold and
  // last device remain.
  buttons_.clear();
  keys_.clear();
  axes_.clear();
}

}  // namespace eng
