/*
 * Owns the objects, components, scenes, timed calls and routines of a running game and drives them
 * frame by frame. Objects and components enter through newObject and attachComponent, which decide
 * whether a component awakes now, after a deferred build or when a background scene goes live.
 * Other code refers to them by handles that stop resolving on destruction, so queues may hold dead
 * entries and skip them. Callbacks may create, destroy or schedule at any point; lists are
 * therefore walked by index, and removal waits for the end of the frame or a scene change. frame()
 * fixes the order of all this work.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Milliseconds of the wall clock, for the scene build time.
double wallMs() {
  // A steady clock never runs backwards, so a difference of two readings is never negative.
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace
namespace {
// The running engine; the one place that knows which engine that is.
Engine* gEngine = nullptr;
// Engines made so far in this process: each stamps its handles with its own number.
uint32_t gEnginesMade = 0;

Behaviour* asBehaviour(Component* c) { return dynamic_cast<Behaviour*>(c); }
Component* componentAt(Handle h) { return static_cast<Component*>(componentSlots().resolve(h)); }
GameObject* objectAt(Handle h) { return static_cast<GameObject*>(objectSlots().resolve(h)); }
}  // namespace

// ---- Handles of the running engine ---------------------------------------------------
SlotTable& objectSlots() { return gEngine->objectSlots(); }
// Needs a running engine, unlike the detail functions below, which answer null without one.
SlotTable& componentSlots() { return gEngine->componentSlots(); }

namespace detail {
void* resolveObject(Handle h) { return gEngine ? gEngine->objectSlots().resolve(h) : nullptr; }
void* resolveComponent(Handle h) { return gEngine ? gEngine->componentSlots().resolve(h) : nullptr; }
// instantiate sets this map just around each clone() call, so a copy made at another time finds
// none.
const CloneMap* cloning() { return gEngine ? gEngine->cloning_ : nullptr; }
}  // namespace detail

// ---- Clock facade -------------------------------------------------------------
double Time::time() {
  // Inside a physics step the time is that of the step, so code shared by fixedUpdate and update
  // reads the right clock through one call; deltaTime does the same.
  const Clock& c = Engine::get().clock();
  return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::deltaTime() {
  const Clock& c = Engine::get().clock();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::get().clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::get().clock().fixedDeltaTime; }
float Time::timeScale() { return Engine::get().clock().timeScale; }
void Time::setTimeScale(float s) {
  // A negative, infinite or NaN scale becomes 1. Zero is accepted: it halts game time while
  // realtime and the unscaled delta go on.
  Engine::get().clock().timeScale = (std::isfinite(s) && s >= 0.0f) ? s : 1.0f;
}
long long Time::frameCount() { return Engine::get().clock().frameCount; }
double Time::realtime() { return Engine::get().clock().realtime; }

namespace detail {
double routineNow() { return Time::time(); }
long long routineFrame() { return Engine::get().clock().frameCount; }
}  // namespace detail

// ---- Life ---------------------------------------------------------------------
Engine::Engine()
    : serial_(++gEnginesMade),
      objectSlots_(serial_),
      componentSlots_(serial_),
      previous_(gEngine) {
  // The engine that ran before is held in previous_ and comes back in the destructor, so engines
  // must be destroyed in the reverse order of their making.
  gEngine = this;
}

Engine::~Engine() {
  // Tear down in an order that lets callbacks still reach the engine.
  for (auto& r : routines_)
    if (r.h) r.h.destroy();
  // Routine frames go first, while the objects their locals may refer to still exist.
  routines_.clear();
  // Staged objects are owned by objects_, not by the background load, so they go in the rounds
  // below.
  background_.reset();
  // An onDestroy may still make objects; they go in the next round.
  for (int round = 0; round < 4 && !objects_.empty(); ++round) {
    // Only roots are queued; destroyNow takes their children along.
    for (auto& go : objects_)
      if (go && !go->transform_.parent()) destroyQueue_.push_back(go->handle_);
    destroyQueued();
  }
  // Whatever is still made in the last round is freed here without passing through endLives.
  objects_.clear();
  // The subsystems go in the reverse of their order in the frame.
  while (!extra_.empty()) extra_.pop_back();
  // The test comes before the decrement, so the unsigned index visits 0 and then stops without
  // wrapping.
  for (size_t i = fixed_.size(); i-- > 0;) fixed_[i].reset();
  // Comes last, because the callbacks above still reach this engine through get().
  gEngine = previous_;
}

Engine& Engine::get() { return *gEngine; }
bool Engine::exists() { return gEngine != nullptr; }

// ---- Subsystems and singletons ------------------------------------------------------
void Engine::placeSubsystem(std::unique_ptr<Subsystem> s) {
  // Extra subsystems may be many and keep the order they were added in; each other slot holds one
  // at most.
  const SubsystemSlot slot = s->slot();
  if (slot == SubsystemSlot::Extra) {
    extra_.push_back(std::move(s));
    return;
  }
  auto& place = fixed_[static_cast<size_t>(slot)];
  if (place) {
    // Two physics worlds or two displays at once is a fault of the program.
    Log::error("A second subsystem for slot " + std::to_string(static_cast<int>(slot)));
    std::abort();
  }
  place = std::move(s);
}

Handle Engine::singleHandle(const void* key) const {
  for (const auto& [k, h] : singles_)
    if (k == key) return h;
  return {};
}

// Keeps one entry per key: a second call replaces the handle, and singleHandle gives a null handle
// for a key not yet set.
void Engine::setSingleHandle(const void* key, Handle h) {
  for (auto& [k, held] : singles_)
    if (k == key) {
      held = h;
      return;
    }
  singles_.emplace_back(key, h);
}

// ---- Objects ------------------------------------------------------------------
GameObject& Engine::newObject(std::string name, Transform* parent, bool asTemplate) {
  // The object lives on the heap, so the returned reference and the pointer in the slot table stay
  // valid when objects_ grows.
  auto go = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
  GameObject& ref = *go;
  ref.handle_ = objectSlots_.allocate(&ref);
  ref.scene_ = building_ ? building_ : active_.get();
  // Being a template passes down from the parent, so a child created under a template never awakes
  // by itself.
  ref.template_ = asTemplate || (parent && parent->gameObject().template_);
  ref.staged_ = background_ && building_ == background_->scene.get();
  if (parent) {
    // The parent's membership overrides the scene being built: a child made under a kept object
    // during a build is kept too and goes live with its parent.
    ref.scene_ = parent->gameObject().scene_;
    ref.kept_ = parent->gameObject().kept_;
    ref.staged_ = parent->gameObject().staged_;
  }
  // Templates and staged objects stay inactive whatever their parent says; attachComponent and
  // find rely on this.
  ref.activeInHierarchy_ = !ref.template_ && !ref.staged_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (parent) {
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
  }
  // activateLoadedScene walks this list to bring the staged objects to life.
  if (ref.staged_) background_->objects.push_back(ref.handle_);
  objects_.push_back(std::move(go));
  return ref;
}

GameObject& Engine::create(std::string name, Transform* parent) { return newObject(std::move(name), parent, false); }

GameObject& Engine::createTemplate(std::string name) { return newObject(std::move(name), nullptr, true); }

// Takes ownership and gives the component its owner and handle before onAttach can use them.
// `preset` is a handle that instantiate reserved earlier; a null one means a new handle is
// allocated here.
void Engine::attachComponent(GameObject& go, std::unique_ptr<Component> c, Handle preset) {
  Component* raw = c.get();
  raw->owner_ = &go;
  if (preset.isNull()) {
    raw->handle_ = componentSlots_.allocate(raw);
  } else {
    raw->handle_ = preset;
    componentSlots_.set(preset, raw);
  }
  go.components_.push_back(std::move(c));
  if (Behaviour* b = asBehaviour(raw)) behaviours_.push_back(b);
  raw->onAttach();
  // A template's component is attached but never awoken. Otherwise the awake waits with the
  // background scene, waits for the end of a deferred build, or runs at once; on an inactive
  // object it waits for activeChanged.
  if (go.template_) return;
  if (go.staged_) {
    background_->awakes.push_back(raw->handle_);
  } else if (deferDepth_ > 0) {
    pendingAwake_.push_back(raw->handle_);
  } else if (go.activeInHierarchy_) {
    awakeAndEnable(*raw);
  }
}

// Brings a component as far as its state allows: awake once in its life, then onEnable if it is
// enabled, then a place in the queue for start. It may be called again, since the flags skip what
// is already done.
void Engine::awakeAndEnable(Component& c) {
  GameObject& go = c.gameObject();
  if (!go.activeInHierarchy_ || go.destroying_) return;
  Behaviour* b = asBehaviour(&c);
  if (!b) {
    c.onActivate(true);
    return;
  }
  if (!b->awoken_) {
    // Set before the callback, so that an awake which leads back here does not run twice.
    b->awoken_ = true;
    c.onActivate(true);
    if (b->mask_ & kAwake) b->awake();
  }
  // The activity is read again because awake may have deactivated its own object.
  if (b->enabled_ && !b->enableCalled_ && go.activeInHierarchy_) {
    b->enableCalled_ = true;
    if (b->mask_ & kOnEnable) b->onEnable();
    // Switching off and on before the first start queues the handle twice; runStarts ignores the
    // second by the started_ flag.
    if (!b->started_) pendingStart_.push_back(b->handle());
  }
}

void Engine::runPendingAwakes() {
  // Awakes may create more objects; they join the end of the list.
  for (size_t i = 0; i < pendingAwake_.size(); ++i)
    if (Component* c = componentAt(pendingAwake_[i])) awakeAndEnable(*c);
  pendingAwake_.clear();
}

void Engine::activeChanged(GameObject& go, bool nowActive) {
  if (deferDepth_ > 0 && nowActive) return;  // the pending awakes of the build see to it
  if (nowActive) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
      Component* c = go.components_[i].get();
      if (Behaviour* b = asBehaviour(c); b && !b->awoken_ && deferDepth_ > 0) continue;
      awakeAndEnable(*c);
    }
  } else {
    // Routines stop before onDisable runs, so none is left to resume on an inactive object.
    killRoutinesOf(go);
    for (size_t i = 0; i < go.components_.size(); ++i) {
      Component* c = go.components_[i].get();
      Behaviour* b = asBehaviour(c);
      if (b) disable(*b);
      // A behaviour that never awoke was never told it was active, so it is not told the opposite.
      if (!b || b->awoken_) c->onActivate(false);
    }
  }
}

void Engine::behaviourEnabledChanged(Behaviour& b) {
  GameObject& go = b.gameObject();
  // Before its awake a behaviour only stores the flag; awakeAndEnable reads it later.
  if (!go.activeInHierarchy_ || !b.awoken_) return;
  if (b.enabled_ && !b.enableCalled_) {
    b.enableCalled_ = true;
    if (b.mask_ & kOnEnable) b.onEnable();
    if (!b.started_) pendingStart_.push_back(b.handle());
  } else if (!b.enabled_) {
    disable(b);
  }
}

// Every way a behaviour stops counting as enabled (switched off, its object
// deactivated, destroyed) passes here: onDisable once per onEnable.
void Engine::disable(Behaviour& b) {
  if (!b.enableCalled_) return;
  // Cleared before the callback, so that an onDisable which switches its own behaviour or object
  // off does not run again.
  b.enableCalled_ = false;
  if (b.mask_ & kOnDisable) b.onDisable();
}

// The end of components' lives, `only` one or (null) all of `go`'s, in the
// order every destruction keeps: their routines stop; each behaviour is
// disabled (onDisable), destroyed (onDestroy) and leaves the frame's lists;
// then each component detaches from its subsystem and its handle stops
// resolving. The caller frees them.
void Engine::endLives(GameObject& go, Component* only) {
  const auto ending = [&](size_t i) { return !only || go.components_[i].get() == only; };
  if (!only) {
    killRoutinesOf(go);
  } else if (Behaviour* b = asBehaviour(only)) {
    stopRoutines(*b);
  }
  // By index: a callback may add components to the object; they go with it.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    if (!ending(i)) continue;
    if (Behaviour* b = asBehaviour(go.components_[i].get())) {
      disable(*b);
      // onDestroy pairs with awake: a behaviour whose object was never active gets neither.
      if (b->awoken_ && (b->mask_ & kOnDestroy)) b->onDestroy();
      // The entry is nulled, not erased, because the frame's loops may be walking this list by
      // index; the callers compact it later.
      std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
    }
  }
  // A second pass, so that during each onDestroy the handles of the components ending with it
  // still resolve.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    if (!ending(i)) continue;
    Component& c = *go.components_[i];
    c.onDetach();
    componentSlots_.release(c.handle_);
  }
}

GameObject& Engine::instantiate(const GameObject& original) {
  return instantiate(original, original.transform().position(), original.transform().rotation(), nullptr);
}

GameObject& Engine::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  // Pass 1: the objects, so that handles inside the pattern can be rewritten.
  CloneMap map;
  struct Pair {
    const GameObject* from;
    GameObject* to;
  };
  std::vector<Pair> pairs;
  // Holds back the awakes until the whole copy stands, so an awake can use any part of it.
  ++deferDepth_;
  auto copyTree = [&](auto& self, const GameObject& src, Transform* into) -> GameObject& {
    // Passing false makes the copy of a template live, unless it is put under a template.
    GameObject& dst = newObject(src.name_, into, false);
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.localPosition_ = src.transform_.localPosition_;
    dst.transform_.localRotation_ = src.transform_.localRotation_;
    dst.transform_.localScale_ = src.transform_.localScale_;
    map.objects.emplace_back(src.handle_, dst.handle_);
    // Parents are recorded before their children; the settling of active flags below depends on
    // this order.
    pairs.push_back({&src, &dst});
    for (const Transform* ch : src.transform_.children()) self(self, ch->gameObject(), &dst.transform_);
    return dst;
  };
  GameObject& root = copyTree(copyTree, original, parent);
  root.name_ = original.name_ + "(Clone)";
  // Reserve the component handles, then copy the components with the map active.
  std::vector<Handle> reserved;
  for (const Pair& p : pairs)
    for (const auto& c : p.from->components_) {
      // Every copy gets its handle before any component is cloned, so a reference to a component
      // copied later can already be mapped.
      reserved.push_back(componentSlots_.allocate(nullptr));
      map.components.emplace_back(c->handle_, reserved.back());
    }
  size_t k = 0;
  for (const Pair& p : pairs)
    for (size_t i = 0; i < p.from->components_.size(); ++i) {
      cloning_ = &map;
      std::unique_ptr<Component> copy = p.from->components_[i]->clone();
      cloning_ = nullptr;
      // This loop must walk in the same order as the reserving one. With two objects of 2 and 1
      // components, reserved[0] and [1] go to the first and reserved[2] to the second.
      attachComponent(*p.to, std::move(copy), reserved[k++]);
    }
  // Place it, then settle active flags from the top down.
  root.transform_.setPosition(position);
  root.transform_.setRotation(rotation);
  for (const Pair& p : pairs) {
    const Transform* par = p.to->transform_.parent();
    p.to->activeInHierarchy_ =
        p.to->activeSelf_ && !p.to->staged_ && !p.to->template_ && (!par || par->gameObject().activeInHierarchy_);
  }
  --deferDepth_;
  // Inside an outer build or copy the awakes are left to that level. A staged copy has its awakes
  // in the background load's own list.
  if (deferDepth_ == 0 && !root.staged_) runPendingAwakes();
  return root;
}

// Marks and queues; the object itself lives on until the queue is run. A delay of 2.5 at time 10
// gives a due time of 12.5, while a zero, negative, infinite or NaN delay queues it at once.
void Engine::destroy(GameObject& go, float delay) {
  if (go.destroying_) return;
  if (delay > 0.0f && std::isfinite(delay)) {
    delayed_.push_back({go.handle_, clock_.time + delay});
    return;
  }
  go.destroying_ = true;
  destroyQueue_.push_back(go.handle_);
}

// Asking twice does no harm: at the second entry the handle no longer resolves.
void Engine::destroy(Component& c) { componentDestroyQueue_.push_back(c.handle_); }

// Marks the whole tree from its root, not only the object given, because unloading destroys by
// roots and would otherwise take it along with its parent.
void Engine::dontDestroyOnLoad(GameObject& go) {
  Transform* root = go.transform_.root();
  auto mark = [](auto& self, GameObject& o) -> void {
    o.kept_ = true;
    o.scene_ = nullptr;
    for (Transform* c : o.transform_.children()) self(self, c->gameObject());
  };
  mark(mark, root->gameObject());
}

// Sees active objects only; among several of one name, the one created first is returned.
GameObject* Engine::find(std::string_view name) const {
  for (const auto& go : objects_)
    if (go && go->activeInHierarchy_ && !go->destroying_ && go->name_ == name) return go.get();
  return nullptr;
}

// Includes inactive objects but leaves out templates and scenes still loading in the background,
// whose names may match those of live objects.
GameObject* Engine::findAny(std::string_view name) const {
  for (const auto& go : objects_)
    if (go && !go->template_ && !go->staged_ && !go->destroying_ && go->name_ == name) return go.get();
  return nullptr;
}

void Engine::runDestructions() {
  // Delayed destructions whose time has come join this frame's queue.
  for (size_t i = 0; i < delayed_.size();) {
    if (delayed_[i].due <= clock_.time) {
      if (GameObject* go = objectAt(delayed_[i].object)) destroy(*go);
      // The last entry fills the gap, so the index stays put to examine it next.
      delayed_[i] = delayed_.back();
      delayed_.pop_back();
    } else {
      ++i;
    }
  }
  bool any = false;
  for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
    Component* c = componentAt(componentDestroyQueue_[i]);
    // Already gone through an earlier entry or together with its object.
    if (!c) continue;
    any = true;
    GameObject& go = c->gameObject();
    endLives(go, c);
    // The component is freed only after endLives has run its callbacks and released its handle.
    std::erase_if(go.components_, [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
  }
  componentDestroyQueue_.clear();
  if (any) std::erase(behaviours_, nullptr);
  destroyQueued();
}

// Destroys the objects queued for destruction (and what lies below them),
// then drops them from the frame's lists.
void Engine::destroyQueued() {
  if (destroyQueue_.empty()) return;  // most frames destroy nothing: skip the compaction
  // By index: an onDestroy may queue more.
  for (size_t i = 0; i < destroyQueue_.size(); ++i)
    if (GameObject* go = objectAt(destroyQueue_[i])) destroyNow(*go);
  destroyQueue_.clear();
  // The lists are compacted once, after all destructions, because destroyNow leaves null entries
  // behind.
  std::erase(behaviours_, nullptr);
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g == nullptr; });
}

// Ends an object from the leaves up. Each child unlinks itself from this object's list, which is
// what ends the loop.
void Engine::destroyNow(GameObject& go) {
  go.destroying_ = true;
  while (!go.transform_.children_.empty()) destroyNow(go.transform_.children_.back()->gameObject());
  endLives(go, nullptr);
  if (Transform* p = go.transform_.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &go.transform_), sib.end());
    go.transform_.parent_ = nullptr;
  }
  // Released after endLives, so that onDestroy can still find its object by handle.
  objectSlots_.release(go.handle_);
  for (auto& up : objects_)
    if (up.get() == &go) {
      up.reset();  // deletes the object and its components
      break;
    }
}

// ---- Timed calls -----------------------------------------------------------------
void Engine::scheduleInvoke(Component& c, std::string_view method, float seconds, float interval) {
  if (!std::isfinite(seconds)) seconds = 0.0f;
  // Unknown names are refused at scheduling time, so a misspelt one is reported even if the call
  // would never have come due.
  if (!c.methods() || !c.methods()->find(method)) {
    Log::errorOnce(std::string("invoke:") + std::string(method),
                   "Timed call of an unknown method: " + std::string(method));
    return;
  }
  // Only an interval above 0 repeats; invoke passes -1 for a single call. The sequence number
  // settles ties between equal due times.
  invokes_.push_back({c.handle_, std::string(method), clock_.time + std::max(0.0f, seconds), interval, invokeSeq_++});
}

void Engine::cancelInvoke(const Component& c, std::string_view method) {
  // An empty method name matches every call of the component.
  auto match = [&](const Invocation& i) { return i.component == c.handle_ && (method.empty() || i.method == method); };
  std::erase_if(invokes_, match);
  for (auto& i : dueInvokes_)
    if (match(i)) i.component = {};  // due this frame but not yet run
}

bool Engine::isInvoking(const Component& c, std::string_view method) const {
  auto match = [&](const Invocation& i) { return i.component == c.handle_ && (method.empty() || i.method == method); };
  return std::any_of(invokes_.begin(), invokes_.end(), match) ||
         std::any_of(dueInvokes_.begin(), dueInvokes_.end(), match);
}

void Engine::runInvokes() {
  // The due calls leave the list first, so a call may schedule or cancel
  // others freely; calls scheduled during this step wait for the next frame.
  const uint64_t limit = invokeSeq_;
  dueInvokes_.clear();
  for (auto& v : invokes_)
    if (v.seq < limit && v.due <= clock_.time) {
      dueInvokes_.push_back(std::move(v));
      v.seq = 0;  // taken: sequence numbers start at 1
    }
  if (dueInvokes_.empty()) return;
  std::erase_if(invokes_, [](const Invocation& v) { return v.seq == 0; });
  // Runs by due time, not by order of scheduling: calls due at 1.2 and 1.1 that fall in one frame
  // run as 1.1, then 1.2.
  std::sort(dueInvokes_.begin(), dueInvokes_.end(),
            [](const Invocation& a, const Invocation& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (size_t i = 0; i < dueInvokes_.size(); ++i) {
    Invocation& call = dueInvokes_[i];
    Component* c = componentAt(call.component);
    if (!c) continue;  // died with its object, or cancelled meanwhile
    // The next call is entered before this one runs, so the method can cancel its own repetition.
    // It counts from the due time, not from now: due at 2.0 with interval 0.5 and run at 2.03, it
    // comes next at 2.5. After a long frame it catches up by one call per frame.
    if (call.interval > 0.0f)
      invokes_.push_back({call.component, call.method, call.due + call.interval, call.interval, invokeSeq_++});
    c->callMethod(call.method);
  }
  dueInvokes_.clear();
}

// ---- Routines ------------------------------------------------------------------
RoutineId Engine::startRoutine(Behaviour& b, Routine r) {
  // The engine owns the coroutine from here on, so each path below must either store the handle or
  // destroy it.
  Routine::Handle h = r.release();
  if (!h) return {};
  if (!b.gameObject().activeInHierarchy_) {
    Log::error("A routine cannot start on inactive object " + b.gameObject().name());
    h.destroy();
    return {};
  }
  const uint64_t id = routineSeq_++;
  routines_.push_back({id, b.handle_, b.gameObject().handle_, h});
  // The slot is stored before the first run, so that the routine can be found by id and stopped
  // even from within its own body.
  resumeRoutine(routines_.back());
  return {id};
}

void Engine::resumeRoutine(RoutineSlot& slotRef) {
  // The vector may grow while the routine runs: find the slot again by id.
  const uint64_t id = slotRef.id;
  // A copy of the handle, because slotRef may dangle once the routine has started others.
  Routine::Handle h = slotRef.h;
  slotRef.running = true;
  h.resume();
  for (auto& s : routines_)
    if (s.id == id) {
      s.running = false;
      // A stop that came while the routine was running only marked it; its frame is destroyed
      // here, now that it has suspended or finished.
      if (h.done() || s.dead) {
        h.destroy();
        s.h = {};
        s.dead = true;
      }
      return;
    }
}

void Engine::stopRoutine(RoutineId rid) {
  for (auto& s : routines_)
    if (s.id == rid.id && !s.dead) {
      s.dead = true;
      // A coroutine may be destroyed only while suspended, so a running one is left to
      // resumeRoutine.
      if (!s.running && s.h) {
        s.h.destroy();
        s.h = {};
      }
    }
}

void Engine::stopRoutines(const Behaviour& b) {
  for (auto& s : routines_)
    if (s.component == b.handle_ && !s.dead) stopRoutine({s.id});
}

void Engine::killRoutinesOf(const GameObject& go) {
  for (auto& s : routines_)
    if (s.object == go.handle_ && !s.dead) stopRoutine({s.id});
}

size_t Engine::runningRoutines() const {
  size_t n = 0;
  for (const auto& s : routines_) n += s.dead ? 0 : 1;
  return n;
}

void Engine::runRoutines() {
  // Routines started during this pass have already run to their first wait and are not looked at
  // again until the next frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    RoutineSlot& s = routines_[i];
    if (s.dead || !s.h) continue;
    const auto& p = s.h.promise();
    // A wakeFrame of 0 or more means a wait by frames, else the wait is by game time. With
    // wakeFrame 10 the routine goes on in frame 11 at the earliest.
    const bool ready = p.wakeFrame >= 0 ? clock_.frameCount > p.wakeFrame : clock_.time >= p.wakeTime;
    if (ready) resumeRoutine(s);
  }
  // Dead slots are dropped only after the loop, so the indexes hold while routines run.
  std::erase_if(routines_, [](const RoutineSlot& s) { return s.dead && !s.running; });
}

// ---- Messages ----------------------------------------------------------------------
void Engine::sendMessage(std::string objectName, std::string method, std::string arg) {
  // Only queued here; the next frame delivers it before input and updates.
  messages_.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

void Engine::deliverMessages() {
  if (messages_.empty()) return;
  std::vector<Message> batch;
  // Swapped out first, so a message sent by a receiver waits for the next frame instead of growing
  // the list being walked.
  batch.swap(messages_);
  for (const Message& m : batch) {
    // Only an active object can receive, and the first of its components that has the method takes
    // the message alone.
    GameObject* go = find(m.object);
    bool delivered = false;
    if (go)
      for (size_t i = 0; i < go->components_.size() && !delivered; ++i)
        delivered = go->components_[i]->callMethod(m.method, m.arg);
    if (!delivered) Log::error("Message " + m.method + " found no receiver on object " + m.object);
  }
}

// ---- Scenes --------------------------------------------------------------------------
void Engine::registerScene(std::string name, SceneBuilder builder) {
  // The order of registration gives the build index.
  registry_.push_back({std::move(name), std::move(builder)});
}

int Engine::indexOf(std::string_view name) const {
  for (size_t i = 0; i < registry_.size(); ++i)
    if (registry_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Engine::hasScene(std::string_view name) const { return indexOf(name) >= 0; }

std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> names;
  for (const auto& s : registry_) names.push_back(s.name);
  return names;
}

bool Engine::loadScene(std::string_view name) {
  const int i = indexOf(name);
  if (i < 0) {
    Log::error("No scene named " + std::string(name));
    return false;
  }
  // Just notes the request; flushSceneLoad acts on it at the end of the frame. A later request in
  // the same frame replaces this one.
  pendingLoad_ = i;
  return true;
}

bool Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::error("No scene at build index " + std::to_string(buildIndex));
    return false;
  }
  pendingLoad_ = buildIndex;
  return true;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string_view name) {
  const int i = indexOf(name);
  if (i < 0) {
    Log::error("No scene named " + std::string(name));
    return nullptr;
  }
  return loadSceneAsync(i);
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::error("No scene at build index " + std::to_string(index));
    return nullptr;
  }
  // The caller gets the load already under way, even if it asked for a different scene.
  if (background_) return background_->op;  // one background load at a time, as on the phone
  background_ = std::make_unique<Background>();
  background_->op = std::make_shared<AsyncLoad>();
  background_->op->scene_ = registry_[static_cast<size_t>(index)].name;
  background_->index = index;
  background_->scene = std::make_unique<Scene>(registry_[static_cast<size_t>(index)].name, index);
  // While this is set, newObject puts what the builder creates into the background scene as
  // staged. It is cleared after each step, so that objects the running game makes in between do
  // not land there.
  building_ = background_->scene.get();
  const double t0 = wallMs();
  background_->steps = registry_[static_cast<size_t>(index)].builder(*background_->scene);
  background_->scene->buildMs_ += (wallMs() - t0);
  building_ = nullptr;
  return background_->op;
}

void Engine::stepBackgroundLoad() {
  if (!background_ || background_->built) return;
  Background& bg = *background_;
  building_ = bg.scene.get();
  const double t0 = wallMs();
  const bool more = bg.steps.step();
  bg.scene->buildMs_ += (wallMs() - t0);
  building_ = nullptr;
  if (!more) bg.built = true;
  // Building fills the first nine tenths: half-built steps show 0.45. The rest comes with
  // activation, so a caller that holds the scene back sees 0.9.
  bg.op->progress_ = 0.9f * std::clamp(bg.steps.progress(), 0.0f, 1.0f);
  if (bg.built) bg.op->progress_ = 0.9f;
}

void Engine::unloadActiveScene() {
  // Subsystems hear of the change while the old scene's objects still exist.
  eachSubsystem([](Subsystem& s) { s.sceneChanging(); });
  // Kept objects and those staged for the next scene survive; templates without either mark go
  // too.
  for (auto& go : objects_)
    if (go && !go->kept_ && !go->staged_ && !go->transform_.parent()) destroyQueue_.push_back(go->handle_);
  destroyQueued();
  // Calls of kept components stay scheduled; only those whose component has died are dropped.
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const Invocation& i) { return componentAt(i.component) == nullptr; }),
                 invokes_.end());
  std::erase_if(delayed_, [](const Delayed& d) { return objectAt(d.object) == nullptr; });
}

void Engine::activateLoadedScene() {
  if (!background_ || !background_->built || !background_->op->allowSceneActivation) return;
  // Moved out first, so that callbacks run from here on find no load under way and may begin
  // another.
  std::unique_ptr<Background> bg = std::move(background_);
  unloadActiveScene();
  active_ = std::move(bg->scene);
  for (Handle h : bg->objects)
    if (GameObject* go = objectAt(h)) go->staged_ = false;
  // A second pass, after all staged marks are gone. A child created under its parent comes later
  // in the list, so the parent's flag is already settled when the child reads it.
  for (Handle h : bg->objects)
    if (GameObject* go = objectAt(h)) {
      const Transform* p = go->transform_.parent();
      go->activeInHierarchy_ = go->activeSelf_ && !go->template_ && (!p || p->gameObject().activeInHierarchy_);
    }
  pendingAwake_.insert(pendingAwake_.end(), bg->awakes.begin(), bg->awakes.end());
  const double t0 = wallMs();
  runPendingAwakes();
  active_->buildMs_ += (wallMs() - t0);
  bg->op->progress_ = 1.0f;
  bg->op->done_ = true;
}

void Engine::flushSceneLoad() {
  if (pendingLoad_ < 0) return;
  const int index = pendingLoad_;
  // Cleared before the callbacks of the change run, so a load that one of them requests is kept
  // for the next frame.
  pendingLoad_ = -1;
  unloadActiveScene();
  active_ = std::make_unique<Scene>(registry_[static_cast<size_t>(index)].name, index);
  building_ = active_.get();
  const double t0 = wallMs();
  // Holds the awakes until every build step has run, so that no awake sees a half-built scene.
  ++deferDepth_;
  BuildSteps steps = registry_[static_cast<size_t>(index)].builder(*active_);
  while (steps.step()) {
  }
  --deferDepth_;
  building_ = nullptr;
  runPendingAwakes();
  active_->buildMs_ = (wallMs() - t0);
}

// ---- The frame -----------------------------------------------------------------------
void Engine::runStarts() {
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = asBehaviour(componentAt(pendingStart_[i]));
    // One that was disabled meanwhile is passed over, not lost: its next onEnable queues it again.
    if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    if (b->mask_ & kStart) b->start();
  }
  pendingStart_.clear();
}

void Engine::runPhysicsSteps() {
  const float step = clock_.fixedDeltaTime;
  // Runs as many whole steps as fit and leaves the rest for later frames. With fixedTime 0, time
  // 0.05 and a step of 0.02 it runs two and carries 0.01 over. The small tolerance keeps rounding
  // from putting off a step that is just due.
  while (clock_.fixedTime + step <= clock_.time + 1e-9) {
    clock_.fixedTime += step;
    clock_.inFixedStep = true;
    // Taken anew for each step: behaviours added during one wait for the next, and destroyed ones
    // leave null entries, so the count stays valid.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && (b->mask_ & kFixedUpdate) && b->started_ && b->isActiveAndEnabled()) b->fixedUpdate();
    }
    eachSubsystem([step](Subsystem& s) { s.simulate(step); });
    clock_.inFixedStep = false;
  }
}

void Engine::frame(float realDt) {
  if (!std::isfinite(realDt) || realDt < 0.0f) realDt = 0.0f;
  // Limits how far game time can jump after a stall. With a maximum of 0.1 and a time scale of
  // 0.5, a frame of 0.4 seconds adds 0.4 to realtime but only 0.05 to time.
  const float clamped = std::min(realDt, clock_.maximumDeltaTime);
  clock_.frameCount += 1;
  clock_.realtime += realDt;
  clock_.unscaledDeltaTime = clamped;
  clock_.deltaTime = clamped * clock_.timeScale;
  clock_.time += clock_.deltaTime;

  // Messages from the host arrive between frames.
  deliverMessages();
  // 1. Input: this frame's button states; "went down" lasts this frame only.
  input_.latch(clamped);
  // 2. A finished background load becomes the scene; pending starts run.
  stepBackgroundLoad();
  activateLoadedScene();
  runStarts();
  // 3. Physics steps as the accumulated game time allows.
  runPhysicsSteps();
  // 4. Frame callbacks.
  const size_t n = behaviours_.size();
  // started_ is required, so a behaviour enabled after runStarts gets its first update in the next
  // frame, after its start.
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && (b->mask_ & kUpdate) && b->started_ && b->isActiveAndEnabled()) b->update();
  }
  // 5. Timed calls that are due, then routines whose wait is over.
  runInvokes();
  runRoutines();
  // 6. Subsystems by slot: animators (states, root motion, animation events),
  //    clip players, particles and their collision callbacks, UI, audio.
  eachSubsystem([dt = clock_.deltaTime](Subsystem& s) { s.animate(dt); });
  // 7. Late-frame callbacks.
  const size_t m = behaviours_.size();
  // Counted again, because updates, timed calls and routines may have added behaviours since.
  for (size_t i = 0; i < m; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && (b->mask_ & kLateUpdate) && b->started_ && b->isActiveAndEnabled()) b->lateUpdate();
  }
  // 8. Due destructions, a requested scene change, then drawing.
  runDestructions();
  // The new scene awakes here and is drawn in this same frame, but its starts run in the next one.
  flushSceneLoad();
  // Drawing gets the unscaled delta, so what it times goes on when the time scale is 0.
  if (presenting) eachSubsystem([dt = clock_.unscaledDeltaTime](Subsystem& s) { s.present(dt); });
}

}  // namespace eng
