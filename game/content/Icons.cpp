/*
 * Registers the UI icons as lists of shapes in a unit square, with x to the right and y upwards.
 * registerIcons builds each list and hands it to put, which stores it in the sprite library under
 * its name. Within an icon the order matters: details such as the robot's dark visor or the door
 * of the house come after the shapes they lie on. Ellipses given a last number are rings of that
 * thickness, those without one are discs.
 */
#include "game/content/Icons.h"

#include <cmath>

#include "engine/ui/SpriteLibrary.h"

namespace game::icons {

using eng::SpriteLibrary;
using eng::SpriteShape;
using eng::Vec2;
using eng::Vec4;
using S = eng::SpriteLibrary;

namespace {

// Takes the shapes by value and moves them on, so a list the caller holds, such as `fire`, is
// copied and stays intact. The icons here all use the square aspect of 1.
void put(const char* name, std::vector<SpriteShape> shapes, float aspect = 1.0f) {
  SpriteLibrary::add(name, eng::VectorSprite{std::move(shapes), aspect});
}

// Walks round the centre from tip to notch and on to the next tip: even points lie at radius r0,
// odd ones at r1. The quarter turn added to the angle puts the first tip on top. For IconStar that
// makes 10 points 36 degrees apart, the first at (0.5, 0.96), the next at about (0.38, 0.66).
std::vector<Vec2> star(Vec2 c, float r0, float r1, int points, float turn = 0.0f) {
  std::vector<Vec2> p;
  for (int i = 0; i < points * 2; ++i) {
    float a = turn + eng::kPi / 2 + eng::kPi * float(i) / float(points);
    float r = (i & 1) ? r1 : r0;
    p.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return p;
}

}  // namespace

void registerIcons() {
  static bool done = false;
  if (done) return;
  done = true;
  const Vec4 w{1}, dim{1, 1, 1, 0.55f};

  put("Crosshair", {S::ellipse({0.2f, 0.2f}, {0.8f, 0.8f}, w, 0.06f), S::line({0.5f, 0.0f}, {0.5f, 0.28f}, 0.06f, w),
                    S::line({0.5f, 0.72f}, {0.5f, 1.0f}, 0.06f, w), S::line({0.0f, 0.5f}, {0.28f, 0.5f}, 0.06f, w),
                    S::line({0.72f, 0.5f}, {1.0f, 0.5f}, 0.06f, w), S::ellipse({0.46f, 0.46f}, {0.54f, 0.54f}, w)});
  // three bullets
  std::vector<SpriteShape> fire;
  for (int i = 0; i < 3; ++i) {
    // x runs 0.2, 0.42, 0.64; with a width of 0.16 the last bullet ends at 0.8, which centres the
    // row.
    float x = 0.2f + 0.22f * float(i);
    fire.push_back(S::rect({x, 0.18f}, {x + 0.16f, 0.62f}, w, 0.15f));
    fire.push_back(S::ellipse({x, 0.52f}, {x + 0.16f, 0.82f}, w));
  }
  put("IconFire", fire);
  put("IconMissile", {S::rect({0.4f, 0.2f}, {0.6f, 0.7f}, w, 0.1f), S::polygon({{0.4f, 0.7f}, {0.6f, 0.7f}, {0.5f, 0.92f}}, w),
                      S::polygon({{0.4f, 0.2f}, {0.4f, 0.42f}, {0.24f, 0.18f}}, w),
                      S::polygon({{0.6f, 0.2f}, {0.76f, 0.18f}, {0.6f, 0.42f}}, w),
                      S::polygon({{0.44f, 0.18f}, {0.56f, 0.18f}, {0.5f, 0.05f}}, Vec4{1, 0.7f, 0.3f, 1})});
  // The arrowhead is three triangles that share the tip and split the base at 0.36 and 0.64; the
  // shaft reaches 0.02 into it so that no gap shows.
  put("IconJump", {S::polygon({{0.5f, 0.88f}, {0.18f, 0.52f}, {0.36f, 0.52f}}, w),
                   S::polygon({{0.5f, 0.88f}, {0.64f, 0.52f}, {0.82f, 0.52f}}, w),
                   S::polygon({{0.5f, 0.88f}, {0.36f, 0.52f}, {0.64f, 0.52f}}, w), S::rect({0.4f, 0.3f}, {0.6f, 0.54f}, w),
                   S::rect({0.2f, 0.12f}, {0.8f, 0.2f}, dim, 0.5f)});
  put("IconStomp", {S::rect({0.32f, 0.36f}, {0.62f, 0.86f}, w, 0.12f), S::rect({0.22f, 0.2f}, {0.8f, 0.4f}, w, 0.25f),
                    S::line({0.1f, 0.1f}, {0.3f, 0.14f}, 0.05f, dim), S::line({0.9f, 0.1f}, {0.7f, 0.14f}, 0.05f, dim),
                    S::line({0.5f, 0.06f}, {0.5f, 0.14f}, 0.05f, dim)});
  put("IconCar", {S::rect({0.08f, 0.3f}, {0.92f, 0.54f}, w, 0.3f), S::polygon({{0.26f, 0.54f}, {0.72f, 0.54f}, {0.62f, 0.74f}, {0.36f, 0.74f}}, w),
                  S::ellipse({0.18f, 0.16f}, {0.38f, 0.36f}, w), S::ellipse({0.62f, 0.16f}, {0.82f, 0.36f}, w)});
  put("IconPlane", {S::rect({0.44f, 0.1f}, {0.56f, 0.86f}, w, 0.5f), S::polygon({{0.06f, 0.48f}, {0.94f, 0.48f}, {0.56f, 0.66f}, {0.44f, 0.66f}}, w),
                    S::polygon({{0.3f, 0.12f}, {0.7f, 0.12f}, {0.56f, 0.24f}, {0.44f, 0.24f}}, w)});
  put("IconRobot", {S::rect({0.36f, 0.72f}, {0.64f, 0.92f}, w, 0.2f), S::rect({0.26f, 0.38f}, {0.74f, 0.7f}, w, 0.15f),
                    S::rect({0.12f, 0.4f}, {0.24f, 0.66f}, w, 0.3f), S::rect({0.76f, 0.4f}, {0.88f, 0.66f}, w, 0.3f),
                    S::rect({0.3f, 0.06f}, {0.45f, 0.36f}, w, 0.2f), S::rect({0.55f, 0.06f}, {0.7f, 0.36f}, w, 0.2f),
                    S::rect({0.42f, 0.78f}, {0.58f, 0.84f}, Vec4{0.2f, 0.2f, 0.2f, 1})});
  put("IconAim", {S::ellipse({0.12f, 0.12f}, {0.88f, 0.88f}, w, 0.08f), S::ellipse({0.36f, 0.36f}, {0.64f, 0.64f}, w, 0.07f),
                  S::line({0.5f, 0.02f}, {0.5f, 0.26f}, 0.07f, w), S::line({0.5f, 0.74f}, {0.5f, 0.98f}, 0.07f, w),
                  S::line({0.02f, 0.5f}, {0.26f, 0.5f}, 0.07f, w), S::line({0.74f, 0.5f}, {0.98f, 0.5f}, 0.07f, w)});
  put("IconPause", {S::rect({0.26f, 0.2f}, {0.42f, 0.8f}, w, 0.2f), S::rect({0.58f, 0.2f}, {0.74f, 0.8f}, w, 0.2f)});
  put("IconPlay", {S::polygon({{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}, w)});
  put("IconCoin", {S::ellipse({0.08f, 0.08f}, {0.92f, 0.92f}, Vec4{1.0f, 0.78f, 0.18f, 1}),
                   S::ellipse({0.18f, 0.18f}, {0.82f, 0.82f}, Vec4{1.0f, 0.9f, 0.4f, 1}, 0.05f),
                   S::rect({0.44f, 0.28f}, {0.56f, 0.72f}, Vec4{0.85f, 0.6f, 0.1f, 1}, 0.3f)});
  // The polygon's side corners and its top point at (0.5, 0.7) lie inside the two discs, so only
  // the lower tip shows as a corner.
  put("IconHeart", {S::ellipse({0.08f, 0.42f}, {0.54f, 0.88f}, w), S::ellipse({0.46f, 0.42f}, {0.92f, 0.88f}, w),
                    S::polygon({{0.11f, 0.6f}, {0.5f, 0.1f}, {0.89f, 0.6f}, {0.5f, 0.7f}}, w)});
  // The ring goes first: the body then covers its lower part and leaves the arch as the shackle.
  put("IconLock", {S::ellipse({0.28f, 0.42f}, {0.72f, 0.9f}, w, 0.08f), S::rect({0.2f, 0.1f}, {0.8f, 0.58f}, w, 0.12f),
                   S::rect({0.46f, 0.22f}, {0.54f, 0.4f}, Vec4{0.15f, 0.15f, 0.15f, 1}, 0.4f)});
  put("IconClock", {S::ellipse({0.08f, 0.08f}, {0.92f, 0.92f}, w, 0.09f), S::line({0.5f, 0.5f}, {0.5f, 0.78f}, 0.08f, w),
                    S::line({0.5f, 0.5f}, {0.7f, 0.4f}, 0.08f, w)});
  put("IconStar", {S::polygon(star({0.5f, 0.5f}, 0.46f, 0.2f, 5), w)});
  put("IconHome", {S::polygon({{0.1f, 0.5f}, {0.5f, 0.88f}, {0.9f, 0.5f}}, w), S::rect({0.22f, 0.1f}, {0.78f, 0.52f}, w),
                   S::rect({0.42f, 0.1f}, {0.58f, 0.34f}, Vec4{0.2f, 0.2f, 0.2f, 1})});
  put("IconRestart", {S::ellipse({0.12f, 0.12f}, {0.88f, 0.88f}, w, 0.1f), S::polygon({{0.62f, 0.98f}, {0.62f, 0.66f}, {0.86f, 0.82f}}, w),
                      S::rect({0.55f, 0.82f}, {0.7f, 0.96f}, Vec4{0, 0, 0, 0})});
  std::vector<SpriteShape> gear{S::ellipse({0.22f, 0.22f}, {0.78f, 0.78f}, w, 0.14f)};
  // Eight teeth, 45 degrees apart. Each is a short line from 0.34 to 0.34 * 1.32 = 0.449 from the
  // centre; the first runs from (0.84, 0.5) to about (0.949, 0.5).
  for (int i = 0; i < 8; ++i) {
    float a = eng::kPi * 2.0f * float(i) / 8.0f;
    Vec2 c{0.5f + std::cos(a) * 0.34f, 0.5f + std::sin(a) * 0.34f};
    gear.push_back(S::line(c, Vec2{0.5f} + (c - Vec2{0.5f}) * 1.32f, 0.14f, w));
  }
  put("IconGear", gear);
}

}  // namespace game::icons
