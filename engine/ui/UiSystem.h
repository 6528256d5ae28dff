// Routes pointers to UI controls. The display feeds it mouse and touch
// events in screen pixels (origin bottom-left); tests may feed it directly.
//
// Hit testing: screen canvases from the top (highest sortingOrder, last
// drawn) down; within a canvas, the last-drawn raycast-target Graphic whose
// rect holds the point. Inactive objects and disabled graphics are skipped.
// The pointer then goes to the nearest PointerHandler at or above that
// object (see PointerHandler.h). A pointer that hits no control is free:
// `pointerOverUi` tells the game whether a pointer is on the UI.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class UiSystem : public Subsystem {
 public:
  static constexpr int kMousePointer = 0;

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

  SubsystemSlot slot() const override { return SubsystemSlot::Ui; }
  void animate(float dt) override;
  void sceneChanging() override { cancelAll(); }

 private:
  struct Pointer {
    int id;
    Ref<Component> owner;  // the PointerHandler's component
    Vec2 last;
  };
  Pointer* find(int id);
  static PointerHandler* handlerOf(Component* c);
  std::vector<Pointer> pointers_;
  Ref<Component> hovered_;
};

}  // namespace eng
