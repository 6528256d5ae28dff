/*
 * Counts the pointers on the button and sets the virtual button only when the count leaves or
 * reaches zero, so a second finger lifting does not end the hold.
 */
#include "engine/ui/HoldButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace eng {

void HoldButton::press() {
  if (isActiveAndEnabled() && !buttonName.empty()) input().pressButton(buttonName);
}

bool HoldButton::pointerDown(const PointerEvent&) {
  if (++holders_ == 1 && !buttonName.empty()) input().setButton(buttonName, InputSource::Touch, true);
  look();
  return true;
}

void HoldButton::pointerUp(const PointerEvent&, bool) {
  // An up that arrives after release() finds the count at 0 and leaves the input alone.
  if (holders_ > 0 && --holders_ == 0 && !buttonName.empty()) input().setButton(buttonName, InputSource::Touch, false);
  look();
}

void HoldButton::release() {
  if (holders_ == 0) return;
  holders_ = 0;
  if (Engine::exists() && !buttonName.empty()) input().setButton(buttonName, InputSource::Touch, false);
  look();
}

void HoldButton::look() {
  if (Image* img = gameObject().getComponent<Image>()) img->tint = holders_ > 0 ? heldTint : Vec4{1.0f};
}

}  // namespace eng
