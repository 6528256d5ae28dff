// Low-poly primitives, flat shaded, appended to a MeshBuilder at a centre in
// the builder's space (the builder's transform applies on top). Round shapes
// take a number of sides; few sides give the faceted look.
//
//   MeshBuilder b;
//   prim::box(b, {0, 0.5f, 0}, {1, 1, 1}, colour);
//   prim::cylinder(b, {0, 1.2f, 0}, 0.3f, 0.4f, 8, colour);
//   MeshPtr mesh = b.build();
#pragma once

#include <functional>

#include "engine/render/Mesh.h"

namespace eng::prim {

// Axis-aligned box of `size`.
void box(MeshBuilder& b, Vec3 center, Vec3 size, const Vec4& color);
// Upright (along Y) cylinder; `topScale` < 1 tapers it.
void cylinder(MeshBuilder& b, Vec3 center, float radius, float height, int sides, const Vec4& color,
              float topScale = 1.0f);
// Upright cone, base at center.y - height/2.
void cone(MeshBuilder& b, Vec3 center, float radius, float height, int sides, const Vec4& color);
void sphere(MeshBuilder& b, Vec3 center, float radius, int sides, const Vec4& color);
// Upright capsule: total height (at least 2 * radius).
void capsule(MeshBuilder& b, Vec3 center, float radius, float height, int sides, const Vec4& color);
// A ramp: a box whose top falls from full height at -Z to `lowFraction` of
// it at +Z.
void wedge(MeshBuilder& b, Vec3 center, Vec3 size, const Vec4& color, float lowFraction = 0.0f);
// A square grid on XZ of `size` metres and `cells` cells per side, centred on
// `center`, height and colour from the functions (world x, z of the grid).
// Flat shaded: each cell is two triangles with their own colours.
void terrain(MeshBuilder& b, Vec3 center, float size, int cells, const std::function<float(float, float)>& height,
             const std::function<Vec4(float, float, float)>& color);

// Shorthands that build a mesh of one primitive.
MeshPtr boxMesh(Vec3 size, const Vec4& color = Vec4{1});
MeshPtr sphereMesh(float radius, int sides, const Vec4& color = Vec4{1});
MeshPtr cylinderMesh(float radius, float height, int sides, const Vec4& color = Vec4{1});
MeshPtr capsuleMesh(float radius, float height, int sides, const Vec4& color = Vec4{1});
MeshPtr coneMesh(float radius, float height, int sides, const Vec4& color = Vec4{1});

}  // namespace eng::prim
