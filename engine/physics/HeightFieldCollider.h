// Static ground from a grid of heights: `columns` × `rows` samples `spacing`
// apart, the first sample at the object's pivot, columns along +X and rows
// along +Z. Never moves with a body.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class HeightFieldCollider : public Script<HeightFieldCollider, Collider> {
 public:
  // heights[row * columns + column]; needs at least 2 × 2 samples.
  void setHeights(int columns, int rows, float spacing, std::vector<float> heights);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  float spacing() const { return spacing_; }
  // The grid's height under a point in the object's local XZ, by the grid's triangles.
  float heightAt(float x, float z) const;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
  bool staticOnly() const override { return true; }

 private:
  int columns_ = 0, rows_ = 0;
  float spacing_ = 1.0f;
  std::vector<float> heights_;
};

}  // namespace eng
