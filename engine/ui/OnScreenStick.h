// The on-screen thumb stick. A pointer pressed inside its rect owns it; the
// knob follows the pointer up to `range` canvas units from the centre and the
// stick writes its deflection (-1..1 per axis, a dead zone removed) to the
// virtual axes `horizontalAxis` and `verticalAxis` from InputSource::Touch.
// Releasing the pointer, disabling or hiding the stick returns them to 0.
#pragma once

#include <string>

#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class OnScreenStick : public Script<OnScreenStick>, public PointerHandler {
 public:
  // The virtual axes the stick feeds, named by the game; empty feeds none.
  std::string horizontalAxis;
  std::string verticalAxis;
  float range = 70.0f;
  float deadZone = 0.08f;
  Ref<RectTransform> knob;

  Vec2 value() const { return value_; }
  bool held() const { return pointer_ >= 0; }

  void onDisable() override { release(); }
  bool pointerDown(const PointerEvent& e) override;
  void pointerMove(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool over) override;
  void pointerCancel() override { release(); }

 private:
  void moveTo(const Vec2& pixels);
  void release();
  void write();
  Vec2 value_{0.0f};
  int pointer_ = -1;
};

}  // namespace eng
