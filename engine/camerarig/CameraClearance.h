// Keeping a camera out of solid things: a camera that wants to stand at
// `wanted` while it looks at `focus` stands, instead, where a sphere of
// `radius` swept from the focus toward the wanted place first meets a collider
// on `layerMask`, so the lens stays `radius` clear of the surface. With no hit,
// or a mask of 0, the wanted place stands.
#pragma once

#include "engine/core/Math.h"

namespace eng {

Vec3 clearCameraPlace(const Vec3& focus, const Vec3& wanted, int layerMask, float radius);

}  // namespace eng
