// A scene object: name, tag, layer, its own active flag, a transform and an
// ordered list of components. Objects are owned by the engine.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class Scene;

// An object's components in order, read as plain pointers; the object owns them.
// Copy it into a std::vector<Component*> to walk a list that callbacks may change.
class ComponentList {
 public:
  using Owned = std::vector<std::unique_ptr<Component>>;
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Component*;
    using difference_type = std::ptrdiff_t;
    using pointer = Component* const*;
    using reference = Component*;
    iterator() = default;
    explicit iterator(Owned::const_iterator it) : it_(it) {}
    Component* operator*() const { return it_->get(); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++it_;
      return old;
    }
    bool operator==(const iterator&) const = default;

   private:
    Owned::const_iterator it_;
  };

  explicit ComponentList(const Owned& owned) : owned_(&owned) {}
  size_t size() const { return owned_->size(); }
  bool empty() const { return owned_->empty(); }
  Component* operator[](size_t i) const { return (*owned_)[i].get(); }
  iterator begin() const { return iterator(owned_->begin()); }
  iterator end() const { return iterator(owned_->end()); }
  operator std::vector<Component*>() const {
    std::vector<Component*> out;
    out.reserve(owned_->size());
    for (const auto& c : *owned_) out.push_back(c.get());
    return out;
  }

 private:
  const Owned* owned_;
};

class GameObject {
 public:
  // Only the engine makes objects: it alone can make the key.
  class Key {
    friend class Engine;
    Key() = default;
  };
  GameObject(Key, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);
  void setLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Handle handle() const { return handle_; }
  Scene* scene() const { return scene_; }
  // True from the moment it is queued for destruction.
  bool isDestroying() const { return destroying_; }
  // A template's object is a pattern for copies: it never runs callbacks.
  bool isTemplate() const { return template_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : transform_.children()) ch->gameObject().getComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  ComponentList components() const { return ComponentList(components_); }

 private:
  friend class Engine;
  friend class Transform;
  void attach(std::unique_ptr<Component> c);
  void refreshActive(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool template_ = false;
  bool staged_ = false;  // built by a background load, not yet part of the world
  bool kept_ = false;
  Handle handle_;
  Scene* scene_ = nullptr;
  Transform transform_{this};
  // Declared last: components go before the transform and the name they may read.
  ComponentList::Owned components_;
};

}  // namespace eng
