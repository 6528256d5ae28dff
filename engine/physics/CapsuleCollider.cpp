/*
 * Builds Bullet capsules from a radius, a total height and an axis. The setters ignore values that
 * are not finite or not new, and otherwise mark the shape stale for rebuilding.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/physics/BulletGlue.h"

namespace eng {

void CapsuleCollider::setRadius(float r) {
  if (!std::isfinite(r) || r == radius_) return;
  radius_ = std::fabs(r);
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  if (!std::isfinite(h) || h == height_) return;
  height_ = std::fabs(h);
  shapeChanged();
}

void CapsuleCollider::setAxis(Axis a) {
  if (a == axis_) return;
  axis_ = a;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
  const int ax = static_cast<int>(axis_);
  const float along = scale[ax];
  // The larger cross scale wins, as a capsule stays round. Radius 0.5 and height 2 along Y, scaled
  // (3, 1, 1), give r 1.5 and a straight part of 2 - 3, clamped to 0.
  const float across = std::max(scale[(ax + 1) % 3], scale[(ax + 2) % 3]);
  const float r = std::max(radius_ * across, 1e-4f);
  // A capsule shorter than its two caps is a sphere.
  const float straight = std::max(height_ * along - 2.0f * r, 0.0f);
  switch (axis_) {
    case Axis::X: return std::make_unique<btCapsuleShapeX>(r, straight);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, straight);
    case Axis::Y: break;
  }
  return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace eng
