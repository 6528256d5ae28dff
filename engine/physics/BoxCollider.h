// A box collider: `size` edge lengths in the object's local frame, around `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Script<BoxCollider, Collider> {
 public:
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& s);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

 private:
  Vec3 size_{1};
};

}  // namespace eng
