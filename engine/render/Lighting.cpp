/*
 * Tracks the attached directional lights so that sun() can scan them for the brightest usable one,
 * and fetches the Environment from the running engine's state.
 */
#include "engine/render/Lighting.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

namespace {
std::vector<DirectionalLight*>& registry() {
  static std::vector<DirectionalLight*> r;
  return r;
}
}  // namespace

void DirectionalLight::onAttach() { registry().push_back(this); }
void DirectionalLight::onDetach() { std::erase(registry(), this); }

DirectionalLight* DirectionalLight::sun() {
  DirectionalLight* best = nullptr;
  for (DirectionalLight* l : registry()) {
    if (l->gameObject().isTemplate() || !l->isActiveAndEnabled()) continue;
    // Strictly greater, so between equal intensities the light attached first stays the sun.
    if (!best || l->intensity > best->intensity) best = l;
  }
  return best;
}

Environment& Environment::current() { return Engine::get().state<Environment>(); }

}  // namespace eng
