// Draws a mesh at its object's world pose (or, under a rigid body that
// interpolates, at the body's interpolated pose). The mesh's vertex colours
// are multiplied by the material colour; `emission` adds light of its own
// (glowing engines, muzzle flashes, lamps) that shadows and fog do not dim.
// Only renderers that are enabled on active objects are drawn. Copies of a
// template share the mesh.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

class Rigidbody;

struct Material {
  Vec4 color{1.0f};
  Vec3 emission{0.0f};
};

class MeshRenderer : public Script<MeshRenderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, Material mat = {}) : mesh(std::move(m)), material(mat) {}
  MeshRenderer(const MeshRenderer& o) : Script(o), mesh(o.mesh), material(o.material), castShadows(o.castShadows) {}

  MeshPtr mesh;
  Material material;
  bool castShadows = true;

  // The matrix to draw with this frame.
  Mat4 drawMatrix() const;

  // Live renderers, for the renderer (templates included; it skips them).
  static const std::vector<MeshRenderer*>& all();

 protected:
  void onAttach() override;
  void onDetach() override;
  void onActivate(bool active) override;

 private:
  Ref<Rigidbody> body_;   // the nearest rigid body at or above, found on activation
  bool bodyChecked_ = false;
};

}  // namespace eng
