// Components and behaviours. A component belongs to one object; a behaviour is
// a component with an enabled flag and the engine's callbacks. Game classes
// derive from Script<Self> (or Script<Self, Base>), which gives them copying for
// templates, methods callable by name and a mask of the callbacks they define.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class Collider;
struct Collision;
class Routine;
struct RoutineId {
  uint64_t id = 0;
  bool isNull() const { return id == 0; }
};

struct PointerEvent {
  Vec2 position{0};  // pixels, origin bottom-left
  Vec2 delta{0};     // movement since the last event of this pointer, in pixels
  int pointerId = 0;
};

// Methods of a component class callable by name (timed calls, messages,
// animation events, button handlers). An argument-less method ignores the string.
class MethodTable {
 public:
  using Thunk = void (*)(Component*, const void* fn, std::string_view arg);
  struct Entry {
    std::string name;
    Thunk thunk;
    const void* fn;
  };
  const Entry* find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  const std::vector<Entry>& entries() const { return entries_; }

 protected:
  std::vector<Entry> entries_;
};

template <class Self>
class MethodsOf : public MethodTable {
 public:
  MethodsOf& add(std::string name, void (Self::*m)()) {
    store(std::move(name), m, [](Component* c, const void* fn, std::string_view) {
      (static_cast<Self*>(c)->**static_cast<void (Self::* const*)()>(fn))();
    });
    return *this;
  }
  MethodsOf& add(std::string name, void (Self::*m)(std::string_view)) {
    store(std::move(name), m, [](Component* c, const void* fn, std::string_view a) {
      (static_cast<Self*>(c)->**static_cast<void (Self::* const*)(std::string_view)>(fn))(a);
    });
    return *this;
  }

 private:
  template <class M>
  void store(std::string name, M m, Thunk t) {
    held_.push_back(std::make_unique<Holder<M>>(m));
    entries_.push_back({std::move(name), t, &static_cast<Holder<M>*>(held_.back().get())->m});
  }
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class M>
  struct Holder : HolderBase {
    explicit Holder(M mm) : m(mm) {}
    M m;
  };
  std::vector<std::unique_ptr<HolderBase>> held_;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = default;  // copies configuration; owner and handle are set on attach
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  Handle handle() const { return handle_; }

  // Copy of this component for a template instance.
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual const MethodTable* methods() const { return nullptr; }
  // Calls a method registered by name; false when there is none.
  bool callMethod(std::string_view name, std::string_view arg = {});

  // Schedules a registered method by name after `seconds` of game time; it
  // runs whether or not the component is enabled and dies with its object.
  void invoke(std::string_view method, float seconds);
  void invokeRepeating(std::string_view method, float seconds, float interval);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

 protected:
  // Engine hooks for non-behaviour components (physics, drawing).
  friend class Engine;
  friend class GameObject;
  virtual void onAttach() {}
  virtual void onActivate(bool /*active*/) {}
  virtual void onDetach() {}

 private:
  GameObject* owner_ = nullptr;
  Handle handle_;
};

// Bits of the callbacks a behaviour class defines, so the frame skips the rest.
enum Callback : uint32_t {
  kAwake = 1u << 0,
  kOnEnable = 1u << 1,
  kStart = 1u << 2,
  kFixedUpdate = 1u << 3,
  kUpdate = 1u << 4,
  kLateUpdate = 1u << 5,
  kOnDisable = 1u << 6,
  kOnDestroy = 1u << 7,
  kOnAnimatorMove = 1u << 8,  // the animator leaves root motion to this behaviour
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy() && awoken_; }

  // Callbacks, in the order the engine may call them.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*contact*/) {}
  virtual void onParticleCollision(GameObject& /*other*/) {}
  virtual void onDrag(const PointerEvent& /*event*/) {}
  virtual void onAnimatorMove() {}

  // Routines (coroutines): run at once up to their first wait. They stop when
  // the object is deactivated or destroyed.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  uint32_t callbackMask() const { return mask_; }

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o), mask_(o.mask_), enabled_(o.enabled_) {}
  uint32_t mask_ = 0xffffffffu;

 private:
  friend class Engine;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
};

// Anything a pointer can press, such as a UI button: the scenario runner's
// "click" and the bot use it.
class Pressable {
 public:
  virtual ~Pressable() = default;
  virtual bool interactable() const = 0;
  virtual void press() = 0;
};

namespace detail {
template <class Self, class = void>
struct HasMethods : std::false_type {};
template <class Self>
struct HasMethods<Self, std::void_t<decltype(Self::registerMethods(std::declval<MethodsOf<Self>&>()))>>
    : std::true_type {};

template <class Self>
constexpr uint32_t callbackMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&Self::awake), void (Behaviour::*)()>) m |= kAwake;
  if constexpr (!std::is_same_v<decltype(&Self::onEnable), void (Behaviour::*)()>) m |= kOnEnable;
  if constexpr (!std::is_same_v<decltype(&Self::start), void (Behaviour::*)()>) m |= kStart;
  if constexpr (!std::is_same_v<decltype(&Self::fixedUpdate), void (Behaviour::*)()>) m |= kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&Self::update), void (Behaviour::*)()>) m |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&Self::lateUpdate), void (Behaviour::*)()>) m |= kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&Self::onDisable), void (Behaviour::*)()>) m |= kOnDisable;
  if constexpr (!std::is_same_v<decltype(&Self::onDestroy), void (Behaviour::*)()>) m |= kOnDestroy;
  if constexpr (!std::is_same_v<decltype(&Self::onAnimatorMove), void (Behaviour::*)()>) m |= kOnAnimatorMove;
  return m;
}
}  // namespace detail

// Base for concrete components. `Base` is Behaviour (default) or Component.
// A class may define `static void registerMethods(MethodsOf<Self>&)`.
template <class Self, class Base = Behaviour>
class Script : public Base {
 public:
  Script() {
    if constexpr (std::is_base_of_v<Behaviour, Base>) this->mask_ = detail::callbackMaskOf<Self>();
  }
  Script(const Script& o) = default;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
  const MethodTable* methods() const override {
    if constexpr (detail::HasMethods<Self>::value) {
      static const MethodsOf<Self> table = [] {
        MethodsOf<Self> t;
        Self::registerMethods(t);
        return t;
      }();
      return &table;
    } else {
      return nullptr;
    }
  }
};

}  // namespace eng
