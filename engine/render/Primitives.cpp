/*
 * Turns simple shapes into triangles and quads on a caller's MeshBuilder, each passed with an
 * outward direction that is not always of unit length. Round shapes step around the points of
 * ring, and spheres and capsules are stacked from band. The mesh shorthands run one shape, centred
 * on the origin, through a fresh builder.
 */
#include "engine/render/Primitives.h"

#include <cmath>

namespace eng::prim {

void box(MeshBuilder& b, Vec3 c, Vec3 s, const Vec4& color) {
  Vec3 h = s * 0.5f;
  Vec3 p[8];
  // Bit 0 of the index picks the x side, bit 1 y and bit 2 z, so corner 5 (binary 101) is +x, -y,
  // +z. The faces below rely on this numbering.
  for (int i = 0; i < 8; ++i) p[i] = c + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
  b.quadFacing(p[0], p[2], p[6], p[4], {-1, 0, 0}, color);
  b.quadFacing(p[1], p[5], p[7], p[3], {1, 0, 0}, color);
  b.quadFacing(p[0], p[4], p[5], p[1], {0, -1, 0}, color);
  b.quadFacing(p[2], p[3], p[7], p[6], {0, 1, 0}, color);
  b.quadFacing(p[0], p[1], p[3], p[2], {0, 0, -1}, color);
  b.quadFacing(p[4], p[6], p[7], p[5], {0, 0, 1}, color);
}

namespace {
// Point i of a circle in the XZ plane: with 8 sides, i = 2 is at 90 degrees. Passing i = sides
// comes back round to point 0, which closes the shape.
Vec3 ring(float radius, int i, int sides) {
  float a = 2.0f * kPi * float(i) / float(sides);
  return {std::cos(a) * radius, 0.0f, std::sin(a) * radius};
}
}  // namespace

void cylinder(MeshBuilder& b, Vec3 c, float r, float height, int sides, const Vec4& color, float topScale) {
  Vec3 lo = c - Vec3{0, height * 0.5f, 0}, hi = c + Vec3{0, height * 0.5f, 0};
  for (int i = 0; i < sides; ++i) {
    Vec3 a0 = ring(r, i, sides), a1 = ring(r, i + 1, sides);
    Vec3 out = (a0 + a1) * 0.5f;
    b.quadFacing(lo + a0, lo + a1, hi + a1 * topScale, hi + a0 * topScale, out, color);
    b.triangleFacing(hi, hi + a0 * topScale, hi + a1 * topScale, {0, 1, 0}, color);
    b.triangleFacing(lo, lo + a0, lo + a1, {0, -1, 0}, color);
  }
}

void cone(MeshBuilder& b, Vec3 c, float r, float height, int sides, const Vec4& color) {
  Vec3 lo = c - Vec3{0, height * 0.5f, 0}, tip = c + Vec3{0, height * 0.5f, 0};
  for (int i = 0; i < sides; ++i) {
    Vec3 a0 = ring(r, i, sides), a1 = ring(r, i + 1, sides);
    // The wall leans inwards, so its normal rises by r / height for each unit outward; with a
    // radial part near r that makes r * r / height. Radius 1 and height 2 give 0.5. The floor on
    // height avoids dividing by zero.
    Vec3 out = (a0 + a1) * 0.5f + Vec3{0, r * r / std::max(height, 1e-4f), 0};
    b.triangleFacing(lo + a0, lo + a1, tip, out, color);
    b.triangleFacing(lo, lo + a0, lo + a1, {0, -1, 0}, color);
  }
}

namespace {
// Latitude band of a faceted sphere or capsule: rings at heights y0, y1 with radii r0, r1.
void band(MeshBuilder& b, Vec3 c, float y0, float r0, float y1, float r1, int sides, const Vec4& color) {
  for (int i = 0; i < sides; ++i) {
    Vec3 p00 = c + ring(r0, i, sides) + Vec3{0, y0, 0}, p01 = c + ring(r0, i + 1, sides) + Vec3{0, y0, 0};
    Vec3 p10 = c + ring(r1, i, sides) + Vec3{0, y1, 0}, p11 = c + ring(r1, i + 1, sides) + Vec3{0, y1, 0};
    Vec3 out = (p00 + p01 + p10 + p11) * 0.25f - c;
    // A ring of almost no radius is a pole where its two points coincide, so the side becomes one
    // triangle.
    if (r0 < 1e-5f) b.triangleFacing(p00, p10, p11, out, color);
    else if (r1 < 1e-5f) b.triangleFacing(p00, p01, p10, out, color);
    else b.quadFacing(p00, p01, p11, p10, out, color);
  }
}
}  // namespace

void sphere(MeshBuilder& b, Vec3 c, float r, int sides, const Vec4& color) {
  // Half as many bands as sides keeps the faces roughly square: 8 sides give 4 bands of 45 degrees
  // each.
  int rings = std::max(2, sides / 2);
  for (int j = 0; j < rings; ++j) {
    float a0 = -kPi / 2 + kPi * float(j) / float(rings), a1 = -kPi / 2 + kPi * float(j + 1) / float(rings);
    band(b, c, std::sin(a0) * r, std::cos(a0) * r, std::sin(a1) * r, std::cos(a1) * r, sides, color);
  }
}

void capsule(MeshBuilder& b, Vec3 c, float r, float height, int sides, const Vec4& color) {
  // Half the straight section: radius 0.5 and height 2 give 0.5. A height below 2 * r gives 0,
  // which leaves a sphere.
  float half = std::max(0.0f, height * 0.5f - r);
  int rings = std::max(1, sides / 4);
  for (int j = 0; j < rings; ++j) {
    float a0 = kPi / 2 * float(j) / float(rings), a1 = kPi / 2 * float(j + 1) / float(rings);
    band(b, c, half + std::sin(a0) * r, std::cos(a0) * r, half + std::sin(a1) * r, std::cos(a1) * r, sides, color);
    band(b, c, -half - std::sin(a1) * r, std::cos(a1) * r, -half - std::sin(a0) * r, std::cos(a0) * r, sides, color);
  }
  if (half > 0) band(b, c, -half, r, half, r, sides, color);
}

void wedge(MeshBuilder& b, Vec3 c, Vec3 s, const Vec4& color, float low) {
  Vec3 h = s * 0.5f;
  // Height of the low edge relative to the centre: size 2 and low 0.25 give -1 + 0.5 = -0.5.
  float yLow = -h.y + s.y * low;
  Vec3 p0 = c + Vec3{-h.x, -h.y, -h.z}, p1 = c + Vec3{h.x, -h.y, -h.z};
  Vec3 p2 = c + Vec3{-h.x, -h.y, h.z}, p3 = c + Vec3{h.x, -h.y, h.z};
  Vec3 t0 = c + Vec3{-h.x, h.y, -h.z}, t1 = c + Vec3{h.x, h.y, -h.z};
  Vec3 t2 = c + Vec3{-h.x, yLow, h.z}, t3 = c + Vec3{h.x, yLow, h.z};
  b.quadFacing(p0, p1, p3, p2, {0, -1, 0}, color);
  b.quadFacing(p0, p1, t1, t0, {0, 0, -1}, color);
  // The top drops s.y * (1 - low) over a run of s.z; swapping the two gives the slope's normal.
  b.quadFacing(t0, t1, t3, t2, {0, s.z, s.y * (1 - low)}, color);
  if (low > 0.0f) b.quadFacing(p2, p3, t3, t2, {0, 0, 1}, color);
  b.quadFacing(p0, t0, t2, p2, {-1, 0, 0}, color);
  b.quadFacing(p1, t1, t3, p3, {1, 0, 0}, color);
}

void terrain(MeshBuilder& b, Vec3 c, float size, int cells, const std::function<float(float, float)>& height,
             const std::function<Vec4(float, float, float)>& color) {
  float step = size / float(cells);
  float x0 = c.x - size * 0.5f, z0 = c.z - size * 0.5f;
  // Neighbouring cells share corners, so each height is sampled once here. Size 10 with 4 cells
  // gives a step of 2.5 and 5 * 5 = 25 samples.
  std::vector<float> hs(static_cast<size_t>((cells + 1) * (cells + 1)));
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) hs[size_t(j * (cells + 1) + i)] = height(x0 + i * step, z0 + j * step);
  auto P = [&](int i, int j) { return Vec3{x0 + i * step, c.y + hs[size_t(j * (cells + 1) + i)], z0 + j * step}; };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      Vec3 a = P(i, j), bb = P(i + 1, j), cc = P(i + 1, j + 1), d = P(i, j + 1);
      // Neighbouring cells split along opposite diagonals, like a chessboard, so the grid shows no
      // single slant. Colours are asked for at each triangle's centroid, whose y includes c.y.
      bool flip = ((i + j) & 1) != 0;
      Vec3 m1 = flip ? (a + bb + d) / 3.0f : (a + bb + cc) / 3.0f;
      Vec3 m2 = flip ? (bb + cc + d) / 3.0f : (a + cc + d) / 3.0f;
      if (flip) {
        b.triangleFacing(a, bb, d, {0, 1, 0}, color(m1.x, m1.y, m1.z));
        b.triangleFacing(bb, cc, d, {0, 1, 0}, color(m2.x, m2.y, m2.z));
      } else {
        b.triangleFacing(a, bb, cc, {0, 1, 0}, color(m1.x, m1.y, m1.z));
        b.triangleFacing(a, cc, d, {0, 1, 0}, color(m2.x, m2.y, m2.z));
      }
    }
}

MeshPtr boxMesh(Vec3 size, const Vec4& color) {
  MeshBuilder b;
  box(b, Vec3{0}, size, color);
  return b.build();
}
MeshPtr sphereMesh(float radius, int sides, const Vec4& color) {
  MeshBuilder b;
  sphere(b, Vec3{0}, radius, sides, color);
  return b.build();
}
MeshPtr cylinderMesh(float radius, float height, int sides, const Vec4& color) {
  MeshBuilder b;
  cylinder(b, Vec3{0}, radius, height, sides, color);
  return b.build();
}
MeshPtr capsuleMesh(float radius, float height, int sides, const Vec4& color) {
  MeshBuilder b;
  capsule(b, Vec3{0}, radius, height, sides, color);
  return b.build();
}
MeshPtr coneMesh(float radius, float height, int sides, const Vec4& color) {
  MeshBuilder b;
  cone(b, Vec3{0}, radius, height, sides, color);
  return b.build();
}

}  // namespace eng::prim
