/*
 * Builds primitive meshes in memory and inspects their triangles, normals and bounds, with no
 * engine or display. Convex shapes go through one table of builder calls and share a check that
 * compares each triangle's winding with the direction away from the shape's centre. The terrain is
 * held against the same height formula it was built from.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Primitives.h"

namespace {

// Every face of a convex primitive must face away from its centre (the
// renderer culls back faces: a face turned inward would vanish), and every
// normal must be unit length.
TEST(Primitives, ConvexShapesFaceOutward) {
  using eng::MeshBuilder;
  using eng::Vec3;
  const eng::Vec4 c{1};
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> make;
  };
  const Case cases[] = {
      {"box", [&](MeshBuilder& b) { eng::prim::box(b, Vec3{0}, {1, 2, 3}, c); }},
      {"cylinder", [&](MeshBuilder& b) { eng::prim::cylinder(b, Vec3{0}, 1, 2, 7, c); }},
      {"tapered cylinder", [&](MeshBuilder& b) { eng::prim::cylinder(b, Vec3{0}, 1, 2, 6, c, 0.4f); }},
      {"cone", [&](MeshBuilder& b) { eng::prim::cone(b, Vec3{0}, 1, 2, 8, c); }},
      {"sphere", [&](MeshBuilder& b) { eng::prim::sphere(b, Vec3{0}, 1, 8, c); }},
      {"capsule", [&](MeshBuilder& b) { eng::prim::capsule(b, Vec3{0}, 0.5f, 2.5f, 8, c); }},
      {"wedge", [&](MeshBuilder& b) { eng::prim::wedge(b, Vec3{0}, {1, 1, 2}, c, 0.25f); }},
      {"mirrored box", [&](MeshBuilder& b) {
         // Scaling x by -1 reverses the winding of a triangle, so this case passes only if the
         // builder turns the triangles round again.
         b.setTransform(glm::scale(eng::Mat4(1), Vec3{-1, 1, 1}));
         eng::prim::box(b, Vec3{0}, {1, 2, 3}, c);
       }},
  };
  for (const Case& k : cases) {
    MeshBuilder b;
    k.make(b);
    eng::MeshPtr m = b.build();
    ASSERT_GT(m->triangleCount(), 0u) << k.name;
    const auto& v = m->vertices();
    const auto& idx = m->indices();
    Vec3 centre = (m->boundsMin() + m->boundsMax()) * 0.5f;
    for (size_t i = 0; i < idx.size(); i += 3) {
      const Vec3 &a = v[idx[i]].position, &bb = v[idx[i + 1]].position, &cc = v[idx[i + 2]].position;
      // Points outward when the corners run counterclockwise seen from outside; its length is
      // twice the triangle's area.
      Vec3 face = glm::cross(bb - a, cc - a);
      Vec3 mid = (a + bb + cc) / 3.0f;
      EXPECT_GT(glm::dot(face, mid - centre), -1e-5f) << k.name << " triangle " << i / 3;
      EXPECT_NEAR(glm::length(v[idx[i]].normal), 1.0f, 1e-4f) << k.name;
      // Strictly above zero, so a triangle without area fails here even though the tolerance in
      // the first check lets it pass.
      EXPECT_GT(glm::dot(v[idx[i]].normal, face), 0.0f) << k.name;
    }
  }
}

TEST(Primitives, TerrainFollowsItsHeightFunction) {
  eng::MeshBuilder b;
  eng::prim::terrain(
      b, eng::Vec3{0}, 100, 10, [](float x, float z) { return x * 0.1f + z * 0.05f; },
      [](float, float, float) { return eng::Vec4{1}; });
  eng::MeshPtr m = b.build();
  // 10 x 10 cells of two triangles each.
  EXPECT_EQ(m->triangleCount(), 200u);
  for (const eng::Vertex& v : m->vertices()) {
    EXPECT_NEAR(v.position.y, v.position.x * 0.1f + v.position.z * 0.05f, 1e-4f);
    // The slopes 0.1 and 0.05 give a normal with y = 1 / sqrt(1.0125), about 0.994.
    EXPECT_GT(v.normal.y, 0.9f);  // facing up, so it is drawn from above
  }
  // A size of 100 is centred on the given point, so it spans -50 to 50.
  EXPECT_NEAR(m->boundsMin().x, -50, 1e-4f);
  EXPECT_NEAR(m->boundsMax().z, 50, 1e-4f);
}

}  // namespace
