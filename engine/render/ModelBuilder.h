// Builds models out of named parts: each part is a child object (so an
// animation can pose it by name) with its own mesh. Parts of a template root
// become template objects too, so the model can be instantiated.
//
//   ModelBuilder m;
//   GameObject& robot = m.root("Robot", parent);
//   GameObject& hips = m.part("Hips", robot, {0, 1.1f, 0});
//   prim::box(m.geometry(hips), {0, 0, 0}, {0.6f, 0.3f, 0.4f}, grey);
//   m.build();   // makes the meshes and MeshRenderers
//
// Geometry given to a part is in the part's own space. To share meshes
// between many copies of a model, build it once as a template and
// instantiate it, or hand the same MeshPtr to several MeshRenderers.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

class ModelBuilder {
 public:
  // A new root object (a template when `asTemplate`, or when `parent` is one).
  GameObject& root(std::string name, Transform* parent = nullptr, bool asTemplate = false);
  // A child of `parent` at a local position and Euler rotation.
  GameObject& part(std::string name, GameObject& parent, Vec3 position, Vec3 euler = Vec3{0});
  // The geometry of a part (made on first use).
  MeshBuilder& geometry(GameObject& part, const Material& material = {});
  // Gives every part with geometry its MeshRenderer.
  void build();

 private:
  struct Entry {
    Ref<GameObject> object;
    MeshBuilder mesh;
    Material material;
  };
  std::deque<Entry> entries_;  // stable: geometry() references stay valid
};

// A child object that is a template when its parent is one.
GameObject& createChild(std::string name, GameObject& parent);

}  // namespace eng
