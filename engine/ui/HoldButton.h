// An on-screen button that holds a virtual button (eng::input(), source
// InputSource::Touch) while a pointer is down on it: fire, jump, missile.
// Several pointers may hold it; it lets go when the last one goes up, or
// when it is disabled or hidden. A scenario's "click NAME" gives one press
// of the virtual button (went down for one frame).
//
// Looks: like Button, the Image on the object is tinted while held.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class HoldButton : public Script<HoldButton>, public Pressable, public PointerHandler {
 public:
  std::string buttonName;
  Vec4 heldTint{0.72f, 0.72f, 0.72f, 1.0f};

  bool held() const { return holders_ > 0; }
  bool interactable() const override { return true; }
  void press() override;

  void onDisable() override { release(); }
  bool pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool over) override;
  void pointerCancel() override { release(); }

 private:
  void release();
  void look();
  int holders_ = 0;
};

}  // namespace eng
