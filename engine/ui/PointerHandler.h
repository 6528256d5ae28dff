// Pointer input for UI controls. A pointer (the mouse, id 0, or a finger,
// ids 1 and up) that goes down on a raycast target is offered to the first
// PointerHandler on that object or its nearest ancestor that takes it; that
// control then owns the pointer until it goes up (multi-touch: each finger
// is owned separately, so a stick and a fire button work at once). Handlers
// are called only while their component is active and enabled.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Return false to let the pointer go on to an ancestor.
  virtual bool pointerDown(const PointerEvent& /*e*/) { return true; }
  virtual void pointerMove(const PointerEvent& /*e*/) {}
  // `over` tells whether the pointer was still over this control.
  virtual void pointerUp(const PointerEvent& /*e*/, bool /*over*/) {}
  // The pointer was taken away (focus lost, control disabled, scene change).
  virtual void pointerCancel() {}
  // Hover of the mouse (no button held).
  virtual void pointerEnter() {}
  virtual void pointerExit() {}
};

// A handler bound in the scene: a registered method (see MethodsOf) of a
// component, called by name with an optional text argument. Copyable, so a
// template's buttons keep working in its copies (the Ref is remapped).
struct UiCall {
  Ref<Component> target;
  std::string method;
  std::string arg;
  // Calls the method; a missing target or method is reported once as a scene
  // error. Returns true when the method ran.
  bool call(std::string_view argument) const;
  bool call() const { return call(arg); }
};

}  // namespace eng
