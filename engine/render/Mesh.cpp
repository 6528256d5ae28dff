/*
 * Builds triangle meshes on the CPU and copies them into OpenGL buffers on demand. MeshBuilder
 * gathers placed vertices and indices, build() copies them into a Mesh, and vertexArray() uploads
 * that when it holds no buffers for the current context generation. The generation counter tells
 * live handles from stale ones, so contextCreated() has to run for a new context before meshes are
 * drawn in it.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Gl.h"

namespace eng {

namespace gl {
namespace {
unsigned gGeneration = 0;
bool gAlive = false;
}  // namespace
unsigned contextGeneration() { return gGeneration; }
bool contextAlive() { return gAlive; }
void contextCreated() {
  ++gGeneration;
  gAlive = true;
}
void contextDestroyed() { gAlive = false; }
}  // namespace gl

uint32_t packColor(const Vec4& c) {
  // Clamping comes first so no channel spills into its neighbour's bits; 0.5 becomes 127.5 and
  // rounds to 128.
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Vec4 unpackColor(uint32_t c) {
  return Vec4{float(c & 255), float((c >> 8) & 255), float((c >> 16) & 255), float(c >> 24)} / 255.0f;
}

Mesh::Mesh(std::vector<Vertex> v, std::vector<uint32_t> i) : vertices_(std::move(v)), indices_(std::move(i)) {
  if (!vertices_.empty()) {
    // Starting from the first vertex keeps the origin out of the bounds unless the mesh reaches
    // it.
    min_ = max_ = vertices_[0].position;
    for (const Vertex& x : vertices_) {
      min_ = glm::min(min_, x.position);
      max_ = glm::max(max_, x.position);
    }
  }
}

Mesh::~Mesh() {
  // Handles mean something only in the context that made them; in a later one the same numbers may
  // belong to other objects.
  if (vao_ && gl::contextAlive() && contextGeneration_ == gl::contextGeneration()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
}

unsigned Mesh::vertexArray() const {
  if (!vao_ || contextGeneration_ != gl::contextGeneration()) upload();
  return vao_;
}

void Mesh::upload() const {
  contextGeneration_ = gl::contextGeneration();
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while vao_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps each byte from 0..255 to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, const Vec4& color) {
  // A mirroring placement would turn the triangle's front away: keep it out.
  if (glm::determinant(glm::mat3(xf_)) < 0.0f) std::swap(b, c);
  a = Vec3(xf_ * Vec4(a, 1));
  b = Vec3(xf_ * Vec4(b, 1));
  c = Vec3(xf_ * Vec4(c, 1));
  Vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // Corners in a line or on one spot give no normal to divide by, so the triangle is dropped.
  if (len < 1e-12f) return;
  n /= len;
  uint32_t col = packColor(color);
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({a, n, col});
  vertices_.push_back({b, n, col});
  vertices_.push_back({c, n, col});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::triangleFacing(Vec3 a, Vec3 b, Vec3 c, const Vec3& outward, const Vec4& color) {
  // Tested before the placement is applied, so `outward` is in the same space as the corners
  // passed in.
  if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
  triangle(a, b, c, color);
}

void MeshBuilder::quadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward, const Vec4& color) {
  triangleFacing(a, b, c, outward, color);
  triangleFacing(a, c, d, outward, color);
}

uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, const Vec4& color) {
  p = Vec3(xf_ * Vec4(p, 1));
  // The inverse transpose keeps normals perpendicular under uneven scaling: with x scaled by 2,
  // (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
  n = glm::normalize(glm::mat3(glm::transpose(glm::inverse(xf_))) * n);
  vertices_.push_back({p, n, packColor(color)});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::index(uint32_t a, uint32_t b, uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }

void MeshBuilder::append(const MeshBuilder& other) {
  // Taken before the insert: with 4 vertices already here, the other builder's index 2 becomes 6.
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
  for (uint32_t i : other.indices_) indices_.push_back(base + i);
}

MeshPtr MeshBuilder::build() const { return std::make_shared<Mesh>(vertices_, indices_); }

}  // namespace eng
