/*
 * Keeps an object's effective active state in step with its own flag and its ancestors'. setActive
 * changes the own flag, then refreshActive recomputes the cached result from the parent's and
 * carries it down the subtree, telling the engine only where the value flips. New components go
 * through attach to the engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace eng {

GameObject::GameObject(Key, std::string name) : name_(std::move(name)) {}

// Defined here because destroying the owned components needs Component's full type, which the
// header only forward declares.
GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::setLayerRecursively(int layer) {
  setLayer(layer);
  for (Transform* c : transform_.children()) c->gameObject().setLayerRecursively(layer);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* p = transform_.parent();
  refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
  const bool now = activeSelf_ && parentActive && !template_ && !staged_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (Engine::exists()) Engine::get().activeChanged(*this, now);
  }
  // Callbacks may reparent or destroy; walk by index and re-read the state.
  for (size_t i = 0; i < transform_.childCount(); ++i)
    transform_.child(i)->gameObject().refreshActive(activeInHierarchy_);
}

void GameObject::attach(std::unique_ptr<Component> c) { Engine::get().attachComponent(*this, std::move(c)); }

}  // namespace eng
