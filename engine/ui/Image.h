// A coloured rectangle or vector sprite filling its RectTransform.
//
// `sprite` names a shape of the SpriteLibrary (rounded panels, circles,
// icons); empty draws a plain rectangle of `color`. `overrideSprite`, when
// not empty, is shown instead of `sprite` (a button's alternative look);
// clear it to go back.
//
// Fill: with a fill method other than None only the part `fillAmount`
// (0..1) of the image is drawn: Horizontal from the left (origin 0) or the
// right (1); Vertical from the bottom (0) or the top (1); Radial360 sweeps
// round the centre, starting at the bottom (0), right (1), top (2) or left
// (3), clockwise unless `fillClockwise` is false.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Script<Image, Graphic> {
 public:
  std::string sprite;
  std::string overrideSprite;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Keep the sprite's own width:height inside the rect (icons).
  bool preserveAspect = false;

  const std::string& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace eng
