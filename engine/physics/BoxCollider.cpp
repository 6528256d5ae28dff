#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletGlue.h"

namespace eng {

void BoxCollider::setSize(const Vec3& s) {
  if (!isFinite(s) || s == size_) return;
  size_ = glm::abs(s);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
  const Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(1e-4f));
  auto box = std::make_unique<btBoxShape>(bt::v(half));
  // Bullet's default margin rounds small boxes; keep it inside the box.
  box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.2f));
  return box;
}

}  // namespace eng
