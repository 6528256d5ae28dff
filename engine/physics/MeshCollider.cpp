/*
 * Checks and stores an indexed triangle list, then builds from it a Bullet triangle-mesh shape
 * that owns its own scaled copy of the vertices.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/BulletGlue.h"

namespace eng {
namespace {

struct OwnedMesh {
  btTriangleMesh mesh;
};

}  // namespace

void MeshCollider::setTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  // Leftover indices are dropped: 8 become 6, two whole triangles.
  indices.resize(indices.size() / 3 * 3);
  for (uint32_t i : indices)
    if (i >= vertices.size()) return;
  for (const Vec3& v : vertices)
    if (!isFinite(v)) return;
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) const {
  if (indices_.empty()) return nullptr;
  auto holder = std::make_unique<OwnedMesh>();
  for (size_t i = 0; i + 2 < indices_.size(); i += 3)
    holder->mesh.addTriangle(bt::v(vertices_[indices_[i]] * scale), bt::v(vertices_[indices_[i + 1]] * scale),
                             bt::v(vertices_[indices_[i + 2]] * scale), true);
  // Build the tree over the filled mesh: construct the shape after filling.
  struct Built : btBvhTriangleMeshShape {
    std::unique_ptr<OwnedMesh> owned;
    // The base is initialised before owned, so m still holds the mesh when its address is taken;
    // owned then keeps it alive as long as the shape.
    explicit Built(std::unique_ptr<OwnedMesh> m) : btBvhTriangleMeshShape(&m->mesh, true, true), owned(std::move(m)) {}
  };
  return std::make_unique<Built>(std::move(holder));
}

}  // namespace eng
