/*
 * Keeps one process-wide list of named vector sprites and supplies small factories that fill in a
 * SpriteShape for each kind. The list is built with the basic sprites on first use, whether add or
 * find comes first, so a game's sprite under a basic name replaces that one and is not overwritten
 * later. Names are compared exactly, one entry after another.
 */
#include "engine/ui/SpriteLibrary.h"

#include <utility>

namespace eng {

namespace {

struct Entry {
  std::string name;
  VectorSprite sprite;
};

void addBuiltIns(std::vector<Entry>& list) {
  using S = SpriteLibrary;
  auto put = [&](std::string n, std::vector<SpriteShape> shapes) { list.push_back({std::move(n), {std::move(shapes), 1.0f}}); };
  // The corner is a quarter of the shorter side, up to 16 units: a side of 40 gives 10, while a
  // side of 100 would give 25 and is held at 16.
  put("Panel", {S::rect({0, 0}, {1, 1}, Vec4{1}, 0.25f, 16.0f)});
  put("Circle", {S::ellipse({0, 0}, {1, 1})});
  put("Ring", {S::ellipse({0, 0}, {1, 1}, Vec4{1}, 0.1f)});
  // Order matters: the white disc lies over the grey one and, inset by 0.08, leaves it showing as
  // the rim.
  put("Knob", {S::ellipse({0, 0}, {1, 1}, Vec4{0.55f, 0.55f, 0.55f, 1}),
               S::ellipse({0.08f, 0.08f}, {0.92f, 0.92f}, Vec4{1})});
  put("Check", {S::line({0.18f, 0.52f}, {0.42f, 0.26f}, 0.14f), S::line({0.42f, 0.26f}, {0.84f, 0.78f}, 0.14f)});
  put("Cross", {S::line({0.2f, 0.2f}, {0.8f, 0.8f}, 0.14f), S::line({0.2f, 0.8f}, {0.8f, 0.2f}, 0.14f)});
  put("Triangle", {S::polygon({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}})});
  put("ArrowLeft", {S::polygon({{0.7f, 0.1f}, {0.7f, 0.9f}, {0.2f, 0.5f}})});
  put("ArrowRight", {S::polygon({{0.3f, 0.1f}, {0.8f, 0.5f}, {0.3f, 0.9f}})});
  put("ArrowUp", {S::polygon({{0.1f, 0.3f}, {0.9f, 0.3f}, {0.5f, 0.8f}})});
  put("ArrowDown", {S::polygon({{0.1f, 0.7f}, {0.5f, 0.2f}, {0.9f, 0.7f}})});
}

std::vector<Entry>& library() {
  static std::vector<Entry> list = [] {
    std::vector<Entry> l;
    addBuiltIns(l);
    return l;
  }();
  return list;
}

}  // namespace

void SpriteLibrary::add(std::string name, VectorSprite sprite) {
  // Replacing in place keeps the entry's address, so a pointer from find then shows the new
  // sprite. Adding a new name may move the entries, so do not keep such a pointer across it.
  for (Entry& e : library())
    if (e.name == name) {
      e.sprite = std::move(sprite);
      return;
    }
  library().push_back({std::move(name), std::move(sprite)});
}

const VectorSprite* SpriteLibrary::find(std::string_view name) {
  for (const Entry& e : library())
    if (e.name == name) return &e.sprite;
  return nullptr;
}

SpriteShape SpriteLibrary::rect(Vec2 a, Vec2 b, Vec4 color, float radius, float maxRadius) {
  SpriteShape s;
  s.maxRadius = maxRadius;
  s.kind = ShapeKind::Rect;
  s.a = a;
  s.b = b;
  s.radius = radius;
  s.color = color;
  return s;
}

SpriteShape SpriteLibrary::ellipse(Vec2 a, Vec2 b, Vec4 color, float ringThickness) {
  SpriteShape s;
  s.kind = ShapeKind::Ellipse;
  s.a = a;
  s.b = b;
  s.thickness = ringThickness;
  s.color = color;
  return s;
}

SpriteShape SpriteLibrary::polygon(std::vector<Vec2> points, Vec4 color) {
  SpriteShape s;
  s.kind = ShapeKind::Polygon;
  s.points = std::move(points);
  s.color = color;
  return s;
}

SpriteShape SpriteLibrary::line(Vec2 from, Vec2 to, float thickness, Vec4 color) {
  SpriteShape s;
  s.kind = ShapeKind::Line;
  s.points = {from, to};
  s.thickness = thickness;
  s.color = color;
  return s;
}

}  // namespace eng
