// Routes pointers to UI controls. The display feeds it mouse and touch
// events in screen pixels (origin bottom-left); tests may feed it directly.
//
// Hit testing: screen canvases from the top (highest sortingOrder, last
// drawn) down; within a canvas, the last-drawn raycast-target Graphic whose
// rect holds the point. Inactive objects and disabled graphics are skipped.
// The pointer then goes to the nearest PointerHandler at or above that
// object (see PointerHandler.h). A pointer that hits no control is free:
// `pointerOverUi` tells the game whether a pointer is on the UI.
//
// Focus (keyboard and controller): the topmost shown FocusGroup holds one
// focused control, drawn with a bright frame ("FocusFrame", a child of the
// control) and its hover look. The game turns its keys into moveFocus,
// submit and cancel (it names the keys, the engine does not). While a group
// is up the devices are held for the menu (Input::holdDevicesForMenu). The
// group on top is taken once per frame, at its first question, so every
// reader of the frame sees the same one: a key that closes a dialog does
// not also reach what lay under it.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class FocusGroup;

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

class UiSystem : public Subsystem {
 public:
  static constexpr int kMousePointer = 0;
  // The colour of the frame round the focused control.
  Vec4 focusColor{1.0f, 0.86f, 0.3f, 1.0f};

  void pointerDown(int id, const Vec2& pixels);
  void pointerMove(int id, const Vec2& pixels);
  void pointerUp(int id, const Vec2& pixels);
  // Mouse movement with no button held (hover looks).
  void hover(const Vec2& pixels);
  // Lets go of every pointer (focus lost, scene change).
  void cancelAll();

  // The topmost raycast-target graphic under a screen pixel, or null.
  static Graphic* raycast(const Vec2& pixels);
  bool pointerOverUi(int id) const;
  int pointersHeld() const { return static_cast<int>(pointers_.size()); }

  // The running engine's (made on first use), or null / the one there is.
  static UiSystem& get();
  static UiSystem* current();

  // The topmost shown group of this frame, or null.
  FocusGroup* activeGroup();
  // The focused control of the top group (a Focusable component), or null.
  Component* focused();
  // Moves the focus; Left and Right first go to the focused control
  // (a slider's step). Up and Down with nothing that way go round the list.
  // False when nothing moved or changed.
  bool moveFocus(FocusMove move);
  // Submits the focused control, else runs the group's onSubmit; true when a
  // group is up (the key is the menu's either way).
  bool submit();
  // The group's onCancel; false when it has none (or no group is up).
  bool cancel();
  // Focuses a control of the top group (a pointer over it does too).
  bool setFocus(Component* control);

  SubsystemSlot slot() const override { return SubsystemSlot::Ui; }
  void animate(float dt) override;
  void sceneChanging() override {
    cancelAll();
    group_ = nullptr;
    focus_ = nullptr;
  }

 private:
  struct Pointer {
    int id;
    Ref<Component> owner;  // the PointerHandler's component
    Vec2 last;
  };
  Pointer* find(int id);
  static PointerHandler* handlerOf(Component* c);
  void refreshFocus();
  void showFocus();
  std::vector<Pointer> pointers_;
  Ref<Component> hovered_;
  // Focus.
  Ref<Component> group_;
  long long groupFrame_ = -1;
  Ref<Component> focus_;
  Ref<Component> looked_;  // the control that shows the focus look
  Ref<GameObject> frame_;
  bool chosen_ = false;  // the player moved the focus in this group
  std::vector<Component*> controls_;
};

}  // namespace eng
