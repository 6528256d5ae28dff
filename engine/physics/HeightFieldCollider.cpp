/*
 * Keeps a checked grid of heights, looks heights up in it and turns it into a Bullet terrain
 * shape. Until setHeights accepts a grid, heightAt gives zero and makeShape null; each accepted
 * grid calls shapeChanged, and makeShape copies the samples into the new shape.
 */
#include "engine/physics/HeightFieldCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletGlue.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace eng {
namespace {

// Bullet reads the samples in place: the shape carries its own copy.
struct HeightSamples {
  std::vector<float> data;
};
// The samples are the first base, so data is filled before Bullet's constructor takes its pointer.
struct OwnedHeightfield : HeightSamples, btHeightfieldTerrainShape {
  OwnedHeightfield(int c, int r, std::vector<float> h, float lo, float hi)
      : HeightSamples{std::move(h)}, btHeightfieldTerrainShape(c, r, data.data(), lo, hi, 1, false) {}
};

}  // namespace

void HeightFieldCollider::setHeights(int columns, int rows, float spacing, std::vector<float> heights) {
  // Rejected input leaves the earlier grid in place; the negated test also turns away a NaN
  // spacing.
  if (columns < 2 || rows < 2 || !(spacing > 0.0f) || !std::isfinite(spacing) ||
      heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
    return;
  // Must come before the minimum and maximum are taken, as a NaN would upset their comparisons.
  for (float& h : heights)
    if (!std::isfinite(h)) h = 0.0f;
  columns_ = columns;
  rows_ = rows;
  spacing_ = spacing;
  heights_ = std::move(heights);
  const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  // Bullet centres the grid on its bounds; the pivot sits at the first sample.
  center_ = Vec3((columns_ - 1) * spacing_ * 0.5f, (*lo + *hi) * 0.5f, (rows_ - 1) * spacing_ * 0.5f);
  shapeChanged();
}

float HeightFieldCollider::heightAt(float x, float z) const {
  if (heights_.empty()) return 0.0f;
  const float gx = std::clamp(x / spacing_, 0.0f, static_cast<float>(columns_ - 1));
  const float gz = std::clamp(z / spacing_, 0.0f, static_cast<float>(rows_ - 1));
  // On the far edge of 5 columns gx is 4, so c is held at 3 and fx becomes 1, keeping c + 1 inside
  // the grid.
  const int c = std::min(static_cast<int>(gx), columns_ - 2), r = std::min(static_cast<int>(gz), rows_ - 2);
  const float fx = gx - c, fz = gz - r;
  auto h = [&](int cc, int rr) { return heights_[static_cast<size_t>(rr * columns_ + cc)]; };
  // Bullet splits each cell from (c, r) to (c+1, r+1).
  if (fx >= fz) return h(c, r) + fx * (h(c + 1, r) - h(c, r)) + fz * (h(c + 1, r + 1) - h(c + 1, r));
  return h(c, r) + fz * (h(c, r + 1) - h(c, r)) + fx * (h(c + 1, r + 1) - h(c, r + 1));
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::makeShape(const Vec3& scale) const {
  if (heights_.empty()) return nullptr;
  const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  auto shape = std::make_unique<OwnedHeightfield>(columns_, rows_, heights_, *lo, *hi);
  // The shape's own samples lie 1 apart, so the spacing goes into the scaling.
  shape->setLocalScaling(btVector3(spacing_ * scale.x, scale.y, spacing_ * scale.z));
  return shape;
}

}  // namespace eng
