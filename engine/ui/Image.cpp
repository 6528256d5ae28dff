/*
 * Limits the fill, so 1.5 is stored as 1.
 */
#include "engine/ui/Image.h"

namespace eng {

void Image::setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

}  // namespace eng
