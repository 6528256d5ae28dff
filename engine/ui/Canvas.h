// A canvas is the root of a tree of UI elements (objects with RectTransforms
// below the canvas object).
//
// Screen canvas: covers the window. Its units are pixels / scaleFactor(), the
// scale that fits the 1280x720 reference inside the screen ("expand": the
// canvas is at least 1280 units wide and 720 high), so layouts made for
// 1280x720 keep their look on any screen. Canvases draw in sortingOrder, then
// creation order; within a canvas, parents draw before children, earlier
// siblings before later ones, and pointers hit the topmost element.
//
// World canvas: a flat panel in the scene (health bars over enemies). Its
// RectTransform's sizeDelta is its size in canvas units, `metresPerUnit` turns
// units into metres (times the object's world scale), and it is placed by the
// object's Transform: canvas X along the object's right, Y along its up, seen
// from its front, i.e. by a viewer looking along the object's forward (+Z).
// Seen from behind it is drawn mirrored back, so it reads the same from both
// sides: turning it with lookAt(viewer) or lookRotation(canvasPos - viewerPos)
// both work. World canvases take no pointer input.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class CanvasMode { Screen, World };

class Canvas : public Script<Canvas, Component> {
 public:
  CanvasMode mode = CanvasMode::Screen;
  Vec2 referenceResolution{1280.0f, 720.0f};
  int sortingOrder = 0;
  float metresPerUnit = 0.01f;

  // Pixels per canvas unit (screen canvases; 1 for world canvases).
  float scaleFactor() const;
  // The canvas size in canvas units.
  Vec2 size() const;
  Vec2 canvasToScreen(const Vec2& units) const { return units * scaleFactor(); }
  Vec2 screenToCanvas(const Vec2& pixels) const { return pixels / scaleFactor(); }
  // World canvases: canvas units (origin at the rect's bottom-left) -> world.
  Mat4 canvasToWorld() const;

  // The window's drawable size in pixels, set by the display (1280x720 when
  // there is none).
  static void setScreenSize(Vec2 pixels);
  static Vec2 screenSize();
  // The player's UI size setting, multiplying every screen canvas's scale
  // (1 by default; clamped to 0.5..2).
  static void setUiScale(float scale);
  static float uiScale();

  // Live root canvases (no canvas above them), in drawing order; templates
  // and inactive ones are left out.
  static void collect(std::vector<Canvas*>& out);

 protected:
  void onAttach() override;
  void onDetach() override;
};

}  // namespace eng
