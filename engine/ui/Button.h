// A push button. A click (pointer down and up over it, a scenario's
// "click NAME", or press()) runs every bound handler in `onClick`, in order,
// when the button is interactable and its component active and enabled.
//
// Looks: the target graphic (the Image on the same object unless set) is
// tinted by the state: normal, highlighted (mouse over), pressed, disabled
// (not interactable); the keyboard's focus shows the highlighted look too. interactable is the "selectable" flag of menus: a
// non-interactable button shows the disabled look and ignores clicks.
//
//   auto& b = obj.addComponent<eng::Button>();
//   b.onClick.push_back({eng::Ref<eng::Component>(&manager), "PauseGame"});
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Focusable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

class Button : public Script<Button>, public Pressable, public PointerHandler, public Focusable {
 public:
  std::vector<UiCall> onClick;
  // Left and right while it has the keyboard's focus (a choice stepping both
  // ways): called with "-1" or "1". Unset, they move the focus on.
  UiCall onStep;
  Ref<Graphic> targetGraphic;
  Vec4 normalTint{1.0f};
  Vec4 highlightedTint{1.08f, 1.08f, 1.08f, 1.0f};
  Vec4 pressedTint{0.72f, 0.72f, 0.72f, 1.0f};
  Vec4 disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

  // Adds a handler: a registered method of `target`.
  void addHandler(Component& target, std::string method, std::string arg = {});

  bool interactable() const override { return interactable_; }
  void setInteractable(bool on);
  // Runs the handlers (when interactable, active and enabled).
  void press() override;
  ButtonState state() const;
  // The graphic that shows the state (targetGraphic, or the object's Image).
  Graphic* graphic() const;

  void onEnable() override;
  void onDisable() override;

  bool pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool over) override;
  void pointerCancel() override;
  void pointerEnter() override;
  void pointerExit() override;

  // Keyboard and controller focus: shown with the highlighted look.
  bool canFocus() const override { return interactable_ && isActiveAndEnabled(); }
  void submit() override { press(); }
  bool adjust(int steps) override;
  void focusChanged(bool on) override;
  bool focused() const { return focused_; }

 private:
  void refreshLook();
  bool interactable_ = true;
  bool hovered_ = false;
  bool focused_ = false;
  int pressedBy_ = -1;
};

}  // namespace eng
