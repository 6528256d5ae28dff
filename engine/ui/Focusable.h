// A control that the keyboard and a controller can reach: the focus of the
// topmost FocusGroup moves between these (UiSystem), and Return / a
// controller's A submits the focused one. Buttons and interactable sliders
// are focusable.
#pragma once

namespace eng {

class Focusable {
 public:
  virtual ~Focusable() = default;
  // Interactable, active and enabled.
  virtual bool canFocus() const = 0;
  // Return, Space, a controller's A: what a click would do.
  virtual void submit() = 0;
  // Left and right on the focused control: a slider moves `steps` steps, a
  // choice goes to its neighbour. False when the control has no use for
  // them (the focus moves on instead).
  virtual bool adjust(int /*steps*/) { return false; }
  // The focus came or went: the control shows it in its own look.
  virtual void focusChanged(bool /*on*/) {}
};

}  // namespace eng
