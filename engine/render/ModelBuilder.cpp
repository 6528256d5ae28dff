/*
 * Creates a model's objects at once but holds their geometry back in entries, one per part.
 * Callers fill the MeshBuilder that geometry returns; build then turns the filled ones into
 * MeshRenderers and empties the list, which ends the life of those builder references.
 */
#include "engine/render/ModelBuilder.h"

namespace eng {

GameObject& createChild(std::string name, GameObject& parent) {
  GameObject& go = parent.isTemplate() ? engine().createTemplate(std::move(name)) : engine().create(std::move(name));
  go.transform().setParent(&parent.transform(), false);
  return go;
}

GameObject& ModelBuilder::root(std::string name, Transform* parent, bool asTemplate) {
  if (parent) return createChild(std::move(name), parent->gameObject());
  return asTemplate ? engine().createTemplate(std::move(name)) : engine().create(std::move(name));
}

GameObject& ModelBuilder::part(std::string name, GameObject& parent, Vec3 position, Vec3 euler) {
  GameObject& go = createChild(std::move(name), parent);
  go.transform().setLocalPosition(position);
  go.transform().setLocalEulerAngles(euler);
  return go;
}

MeshBuilder& ModelBuilder::geometry(GameObject& part, const Material& material) {
  for (Entry& e : entries_)
    if (e.object.get() == &part) return e.mesh;
  // The material is taken on the first call for a part; later calls find the entry and ignore
  // theirs.
  entries_.push_back({Ref<GameObject>(&part), MeshBuilder{}, material});
  return entries_.back().mesh;
}

void ModelBuilder::build() {
  for (Entry& e : entries_) {
    GameObject* go = e.object.get();
    if (!go || e.mesh.empty()) continue;
    go->addComponent<MeshRenderer>(e.mesh.build(), e.material);
  }
  entries_.clear();
}

}  // namespace eng
