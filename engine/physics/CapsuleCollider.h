// A capsule collider: `height` end to end (caps included) along `axis`, of
// `radius`, around `center`. Every value may change at run time: the body
// keeps its place and velocity.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

enum class Axis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Script<CapsuleCollider, Collider> {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  Axis axis() const { return axis_; }
  void setRadius(float r);
  void setHeight(float h);
  void setAxis(Axis a);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis axis_ = Axis::Y;
};

}  // namespace eng
