// Generation-checked handles. A handle is a slot index plus a generation; it
// resolves to null once its object or component has been destroyed, even when
// the slot has been reused since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class GameObject;
class Component;
class Transform;

struct Handle {
  uint32_t index = 0;
  uint32_t gen = 0;     // 0 is never issued: a default handle is null
  uint32_t issuer = 0;  // the engine whose tables issued it: a handle kept past
                        // its engine never resolves in the next one
  bool isNull() const { return gen == 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

// Slot storage behind the handles; each engine has one for objects and one
// for components.
class SlotTable {
 public:
  explicit SlotTable(uint32_t issuer) : issuer_(issuer) {}
  SlotTable(const SlotTable&) = delete;
  SlotTable& operator=(const SlotTable&) = delete;
  Handle allocate(void* ptr);
  void set(Handle h, void* ptr);
  void release(Handle h);
  void* resolve(Handle h) const {
    if (h.gen == 0 || h.issuer != issuer_ || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.gen == h.gen ? s.ptr : nullptr;
  }
  size_t live() const { return live_; }

 private:
  struct Slot {
    void* ptr = nullptr;
    uint32_t gen = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  uint32_t issuer_;
};

// While a template is being copied, handles that point inside the template are
// rewritten to point at the matching parts of the copy.
class CloneMap {
 public:
  Handle remapObject(Handle h) const;
  Handle remapComponent(Handle h) const;
  std::vector<std::pair<Handle, Handle>> objects, components;
};

// The running engine's tables (only while an engine exists).
SlotTable& objectSlots();
SlotTable& componentSlots();

namespace detail {
// What a handle points at in the running engine; null when no engine runs.
void* resolveObject(Handle h);
void* resolveComponent(Handle h);
// The copy map of the template copy under way in the running engine, or null.
const CloneMap* cloning();
Transform* transformOf(GameObject* go);
Handle objectHandleOf(const Transform* t);
Handle objectHandleOf(const GameObject* go);
Handle componentHandleOf(const Component* c);
}  // namespace detail

// A reference a component may keep across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { assign(p); }
  Ref(T& p) { assign(&p); }
  Ref(const Ref& o) : h_(o.h_) {
    if (const CloneMap* map = detail::cloning()) h_ = kIsComponent ? map->remapComponent(h_) : map->remapObject(h_);
  }
  Ref& operator=(const Ref& o) = default;
  Ref& operator=(T* p) {
    assign(p);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    h_ = {};
    return *this;
  }

  T* get() const {
    if constexpr (std::is_same_v<T, GameObject>) {
      return static_cast<GameObject*>(detail::resolveObject(h_));
    } else if constexpr (std::is_same_v<T, Transform>) {
      return detail::transformOf(static_cast<GameObject*>(detail::resolveObject(h_)));
    } else {
      return static_cast<T*>(static_cast<Component*>(detail::resolveComponent(h_)));
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return h_ == o.h_; }
  Handle handle() const { return h_; }

 private:
  static constexpr bool kIsComponent = !std::is_same_v<T, GameObject> && !std::is_same_v<T, Transform>;
  void assign(T* p) {
    if (!p) {
      h_ = {};
    } else if constexpr (kIsComponent) {
      h_ = detail::componentHandleOf(p);
    } else {
      h_ = detail::objectHandleOf(p);
    }
  }
  Handle h_;
};

}  // namespace eng
