// A sphere collider of `radius` (scaled by the largest axis of the object's scale).
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Script<SphereCollider, Collider> {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace eng
