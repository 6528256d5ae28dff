/*
 * Builds the Bullet sphere for a collider, its radius times the largest scale axis and floored at
 * 1e-4; a changed radius is reported through shapeChanged().
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/physics/BulletGlue.h"

namespace eng {

void SphereCollider::setRadius(float r) {
  if (!std::isfinite(r) || r == radius_) return;
  radius_ = std::fabs(r);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
  const float s = std::max(scale.x, std::max(scale.y, scale.z));
  return std::make_unique<btSphereShape>(std::max(radius_ * s, 1e-4f));
}

}  // namespace eng
