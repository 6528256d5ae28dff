/*
 * Keeps a value within two limits and shows it by moving anchors. Changes pass through setValue(),
 * which ends in refresh(), so the fill and handle follow. Drags and key steps also call
 * changedByPlayer(), so the handler hears of the player's changes but not of values set by code.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Canvas.h"

namespace eng {

void Slider::setValue(float v) {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  if (wholeNumbers) v = std::round(v);
  // clamp() would let NaN through, so it becomes the lower limit; lo and hi are sorted since the
  // limits may be given in reverse.
  value_ = std::isnan(v) ? lo : std::clamp(v, lo, hi);
  refresh();
}

void Slider::setMinValue(float v) {
  min_ = v;
  setValue(value_);
}

void Slider::setMaxValue(float v) {
  max_ = v;
  setValue(value_);
}

void Slider::setRange(float lo, float hi) {
  min_ = lo;
  max_ = hi;
  setValue(value_);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero.
  if (max_ == min_) return 0.0f;
  return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * clamp01(t)); }

void Slider::refresh() {
  float t = normalizedValue();
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (RectTransform* f = fillRect.get()) {
    Vec2 lo{0.0f}, hi{1.0f};
    int axis = vertical ? 1 : 0;
    // Right to left at t = 0.25, the fill spans 0.75 to 1 of its parent.
    if (reversed) lo[axis] = 1.0f - t;
    else hi[axis] = t;
    f->anchorMin = lo;
    f->anchorMax = hi;
  }
  if (RectTransform* h = handleRect.get()) {
    Vec2 a{0.5f};
    a[vertical ? 1 : 0] = reversed ? 1.0f - t : t;
    h->anchorMin = h->anchorMax = a;
  }
}

bool Slider::pointerDown(const PointerEvent& e) {
  if (!interactable) return false;
  dragTo(e.position);
  return true;
}

void Slider::pointerMove(const PointerEvent& e) {
  if (interactable) dragTo(e.position);
}

void Slider::dragTo(const Vec2& pixels) {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return;
  Canvas* c = rt->canvas();
  Vec2 p = pixels / (c ? c->scaleFactor() : 1.0f);
  Affine2 m = rt->localToCanvas();
  if (std::abs(glm::determinant(m)) < 1e-12f) return;
  Vec2 local = apply(glm::inverse(m), p);
  Rect r = rt->localRect();
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = vertical ? 1 : 0;
  float span = r.size()[axis];
  if (span <= 0.0f) return;
  float t = clamp01((local[axis] - r.min[axis]) / span);
  if (reversed) t = 1.0f - t;
  float before = value_;
  setNormalizedValue(t);
  changedByPlayer(before);
}

bool Slider::adjust(int steps) {
  if (!interactable) return false;
  // Without a keyStep, 20 steps cross the range: 5 each for 0 to 100.
  const float step = keyStep > 0.0f ? keyStep : (max_ - min_) / 20.0f;
  const float before = value_;
  setValue(value_ + step * static_cast<float>(steps));
  changedByPlayer(before);
  // True even at a limit, so the focus stays on the slider.
  return true;
}

void Slider::changedByPlayer(float before) {
  // A drag that stays on the same value, common with whole numbers, sends nothing.
  if (value_ == before || onValueChanged.method.empty()) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", value_);
  onValueChanged.call(buf);
}

}  // namespace eng
