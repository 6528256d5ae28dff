// A text label in the UI font (DejaVu Sans, drawn with stb_truetype).
// `fontSize` is the line height in canvas units. Lines break at '\n' and,
// with `wrap`, at spaces to fit the rect's width; the block is placed in the
// rect by `alignment`. A `shadowColor` with alpha above 0 draws a soft drop
// shadow under the glyphs (readable over the 3D view). Labels do not catch
// pointers unless `raycastTarget` is set.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Script<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }
  Text(const Text&) = default;

  std::string text;
  float fontSize = 28.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  Vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
  Vec2 shadowOffset{2.0f, -2.0f};
};

}  // namespace eng
