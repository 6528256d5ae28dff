// A bar with a value between a minimum and a maximum (health bars, the
// countdown, the plane's throttle). The value is always kept inside the
// range: setValue clamps, and changing the range clamps the value again.
//
// Looks: `fillRect` (usually an Image child) is stretched from the start of
// the slider to the value; `handleRect`, when set, is centred on it. Both
// are updated whenever the value or range changes.
//
// With `interactable`, a pointer pressed on the slider drags the value;
// every change made by a pointer calls `onValueChanged` with the new value
// as text ("0.75"). Values set from code do not call it. An interactable
// slider is focusable: left and right (keys, d-pad) move it by `keyStep`
// (a twentieth of the range when 0) and call `onValueChanged` too.
#pragma once

#include "engine/core/ValueHolder.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Script<Slider>, public PointerHandler, public Focusable, public ValueHolder {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  bool wholeNumbers = false;
  bool interactable = false;
  float keyStep = 0.0f;
  UiCall onValueChanged;

  float value() const { return value_; }
  void setValue(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  void setRange(float lo, float hi);
  // 0..1 across the range (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void awake() override { refresh(); }
  bool pointerDown(const PointerEvent& e) override;
  void pointerMove(const PointerEvent& e) override;

  // Re-applies the value to the fill and handle rects.
  void refresh();

  bool canFocus() const override { return interactable && isActiveAndEnabled(); }
  void submit() override {}
  bool adjust(int steps) override;
  std::optional<double> probeValue() const override { return value_; }

 private:
  void changedByPlayer(float before);
  void dragTo(const Vec2& pixels);
  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
};

}  // namespace eng
