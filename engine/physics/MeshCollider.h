// Static ground or buildings from triangles (object-local vertices, three
// indices per triangle). Never moves with a body.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Script<MeshCollider, Collider> {
 public:
  void setTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  size_t triangleCount() const { return indices_.size() / 3; }

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
  bool staticOnly() const override { return true; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace eng
