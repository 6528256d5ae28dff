// Vector sprites: images made of simple shapes, drawn crisp at any size.
// A sprite's shapes live in a unit square (0,0 bottom-left, 1,1 top-right)
// stretched over the Image's rect (or fitted, with preserveAspect and an
// `aspect`). Shape colours multiply the Image's colour, so a white sprite
// takes the Image's colour.
//
// The engine registers its basic sprites at start-up: "Panel" (rectangle
// with corners rounded by up to 16 canvas units), "Circle", "Ring", "Knob" (circle with a rim), "Check", "Cross",
// "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Triangle". Games add
// their icons with SpriteLibrary::add.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class ShapeKind {
  Rect,       // a = min corner, b = max corner, radius = corner radius (fraction of the shorter side)
  Ellipse,    // a = min corner, b = max corner of its box; thickness > 0 draws a ring
  Polygon,    // points, convex, counter-clockwise
  Line,       // points[0] to points[1], thickness = width
};

struct SpriteShape {
  ShapeKind kind = ShapeKind::Rect;
  Vec2 a{0.0f}, b{1.0f};
  float radius = 0.0f;
  float maxRadius = 0.0f;  // Rect: cap on the corner radius in canvas units (0: none)
  float thickness = 0.0f;  // fraction of the sprite's shorter side
  std::vector<Vec2> points;
  Vec4 color{1.0f};
};

struct VectorSprite {
  std::vector<SpriteShape> shapes;
  float aspect = 1.0f;  // width / height, for preserveAspect
};

class SpriteLibrary {
 public:
  static void add(std::string name, VectorSprite sprite);
  // The sprite of that name, or null.
  static const VectorSprite* find(std::string_view name);

  // Shape helpers for building sprites.
  static SpriteShape rect(Vec2 a, Vec2 b, Vec4 color = Vec4{1}, float radius = 0.0f, float maxRadius = 0.0f);
  static SpriteShape ellipse(Vec2 a, Vec2 b, Vec4 color = Vec4{1}, float ringThickness = 0.0f);
  static SpriteShape polygon(std::vector<Vec2> points, Vec4 color = Vec4{1});
  static SpriteShape line(Vec2 from, Vec2 to, float thickness, Vec4 color = Vec4{1});
};

}  // namespace eng
