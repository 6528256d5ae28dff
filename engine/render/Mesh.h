// Triangle meshes: positions, normals and vertex colours, kept on the CPU
// and uploaded to the GPU the first time they are drawn. Meshes are shared,
// immutable assets (std::shared_ptr<const Mesh>): copies of a template share
// them, and the renderer draws every use of one mesh in a single batch.
//
// MeshBuilder appends primitives (see Primitives.h), each with its own
// placement and colour, into one mesh: a model part made of several boxes
// and cylinders is one mesh and one draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  uint32_t color;  // RGBA8, R in the low byte
};

uint32_t packColor(const Vec4& c);
Vec4 unpackColor(uint32_t c);

class Mesh {
 public:
  Mesh() = default;
  Mesh(std::vector<Vertex> v, std::vector<uint32_t> i);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  // Bounds in the mesh's own space.
  Vec3 boundsMin() const { return min_; }
  Vec3 boundsMax() const { return max_; }

  // GPU side, used by the renderer (a current GL context is needed).
  unsigned vertexArray() const;
  unsigned vertexBuffer() const { return vbo_; }

 private:
  void upload() const;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  Vec3 min_{0}, max_{0};
  mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  mutable unsigned contextGeneration_ = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

class MeshBuilder {
 public:
  // Everything added goes through this placement (a part's offset in a
  // model); a mirroring placement keeps the fronts facing out.
  void setTransform(const Mat4& m) { xf_ = m; }
  void resetTransform() { xf_ = Mat4(1.0f); }
  const Mat4& transform() const { return xf_; }

  // A flat-shaded triangle. Its front is the side from which the corners go
  // clockwise (our space is left-handed: cross(b - a, c - a) points out of the
  // front). triangleFacing orders the corners itself so the front faces
  // `outward`. Backs are not drawn.
  void triangle(Vec3 a, Vec3 b, Vec3 c, const Vec4& color);
  void triangleFacing(Vec3 a, Vec3 b, Vec3 c, const Vec3& outward, const Vec4& color);
  // Two triangles a-b-c and a-c-d, front facing `outward`.
  void quadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward, const Vec4& color);
  // Smooth-shaded vertex and index, for grids and spheres.
  uint32_t vertex(Vec3 p, Vec3 n, const Vec4& color);
  void index(uint32_t a, uint32_t b, uint32_t c);

  void append(const MeshBuilder& other);
  bool empty() const { return vertices_.empty(); }
  MeshPtr build() const;

 private:
  Mat4 xf_{1.0f};
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace eng
