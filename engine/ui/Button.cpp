/*
 * Brings pointer, focus and code input together in press(), and keeps the graphic's tint in step
 * with the button. The events set hovered_, focused_ and pressedBy_, the id of the pointer holding
 * the button or -1; state() ranks these with interactable_, and refreshLook() paints the result.
 * Code that changes one of them must call refreshLook() afterwards, or the old tint stays.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace eng {

void Button::addHandler(Component& target, std::string method, std::string arg) {
  onClick.push_back({Ref<Component>(&target), std::move(method), std::move(arg)});
}

void Button::setInteractable(bool on) {
  interactable_ = on;
  // Forgets a press in progress, so its release does not click even if the button is switched on
  // again first.
  if (!on) pressedBy_ = -1;
  refreshLook();
}

void Button::press() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  if (input().onUiPress) input().onUiPress(gameObject().name());
  if (input().onUiClick) input().onUiClick(gameObject().name());
  // A handler may change this button's handlers or destroy it: run a copy.
  std::vector<UiCall> calls = onClick;
  for (const UiCall& c : calls) c.call();
}

ButtonState Button::state() const {
  // The first match wins: a button both hovered and pressed is Pressed.
  if (!interactable_) return ButtonState::Disabled;
  if (pressedBy_ >= 0) return ButtonState::Pressed;
  if (hovered_ || focused_) return ButtonState::Highlighted;
  return ButtonState::Normal;
}

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject().getComponent<Image>();
}

void Button::refreshLook() {
  Graphic* g = graphic();
  if (!g) return;
  switch (state()) {
    case ButtonState::Normal: g->tint = normalTint; break;
    case ButtonState::Highlighted: g->tint = highlightedTint; break;
    case ButtonState::Pressed: g->tint = pressedTint; break;
    case ButtonState::Disabled: g->tint = disabledTint; break;
  }
}

void Button::onEnable() { refreshLook(); }

void Button::onDisable() {
  pressedBy_ = -1;
  hovered_ = false;
  refreshLook();
}

bool Button::pointerDown(const PointerEvent& e) {
  if (interactable_) pressedBy_ = e.pointerId;
  refreshLook();
  return true;
}

void Button::pointerUp(const PointerEvent& e, bool over) {
  bool wasPressed = pressedBy_ == e.pointerId;
  // Cleared and repainted before press(), because a handler may destroy this button and no member
  // may be touched after that.
  pressedBy_ = -1;
  refreshLook();
  if (wasPressed && over) press();
}

void Button::pointerCancel() {
  pressedBy_ = -1;
  refreshLook();
}

void Button::pointerEnter() {
  hovered_ = true;
  refreshLook();
}

bool Button::adjust(int steps) {
  if (onStep.method.empty() || !interactable_ || !isActiveAndEnabled()) return false;
  // Only the direction is passed on: adjust(-3) makes one call with "-1".
  onStep.call(steps < 0 ? "-1" : "1");
  return true;
}

void Button::focusChanged(bool on) {
  focused_ = on;
  refreshLook();
}

void Button::pointerExit() {
  hovered_ = false;
  refreshLook();
}

}  // namespace eng
