// Layout of a UI element inside its parent, in canvas units (a screen canvas is
// 1280x720 units at the reference resolution, origin bottom-left, Y up).
//
// Every UI object carries one. The element's rectangle is found from its
// parent's rectangle:
//   - anchorMin/anchorMax pick a point (equal anchors) or a span (different
//     anchors) of the parent rect, as fractions 0..1;
//   - sizeDelta is the size (equal anchors) or what is added to the span;
//   - pivot (0..1 of the element) is the point that sits at
//     anchor reference point + anchoredPosition.
// The object's Transform adds a scale (localScale x, y) and a turn (the Z
// Euler angle, counter-clockwise) about the pivot; its local position is not
// used by UI elements.
//
// Placing: setLocalPosition(p) puts the pivot at p relative to the centre of
// the parent's rect; setScreenPosition(px) puts it at a pixel of the screen
// (for a screen canvas; what Camera::worldToScreenPoint gives).
#pragma once

#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"

namespace eng {

class Canvas;

struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(const Vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

// 2D affine map (column-major, z row is 0 0 1).
using Affine2 = glm::mat3;
Vec2 apply(const Affine2& m, const Vec2& p);

class RectTransform : public Script<RectTransform, Component> {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // Anchored at one point of the parent (0..1 each axis) with a fixed size;
  // the pivot is the same point of the element unless given.
  void place(const Vec2& anchor, const Vec2& position, const Vec2& size);
  void place(const Vec2& anchor, const Vec2& position, const Vec2& size, const Vec2& pivotPoint);
  // Fills the parent, less the given margins.
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The element's size in canvas units.
  Vec2 size() const;
  // The rect in the element's own frame: the pivot is the origin.
  Rect localRect() const;
  // Element frame -> canvas units (bottom-left of the root canvas is 0,0).
  Affine2 localToCanvas() const;
  // Axis-aligned bounds in canvas units.
  Rect canvasRect() const;
  // Canvas units of the pivot / the centre of the parent rect.
  Vec2 canvasPosition() const;

  // The pivot relative to the centre of the parent's rect, in canvas units.
  Vec2 localPosition() const;
  void setLocalPosition(const Vec2& p);
  // The pivot in screen pixels (origin bottom-left); screen canvases only
  // (on a world canvas these are canvas units).
  Vec2 screenPosition() const;
  void setScreenPosition(const Vec2& pixels);
  // True when the screen pixel lies inside the (turned, scaled) rect.
  bool containsScreenPoint(const Vec2& pixels) const;

  // The root canvas above (or on) this object, or null.
  Canvas* canvas() const;
  // The parent element's RectTransform, or null at a canvas root.
  RectTransform* parentRect() const;

 private:
  // Parent's rect in the parent's own frame, and its frame -> canvas.
  void parentFrame(Rect& rect, Affine2& toCanvas) const;
};

}  // namespace eng
