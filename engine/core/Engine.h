// The engine: owns every scene object, the clock, the virtual inputs, timed
// calls, routines, messages, destruction and scene loading, and runs the frame.
// One engine runs at a time; Engine::get() reaches it. Everything a run changes
// lives in the engine (handle tables, subsystems, scene singletons), so a new
// engine made after the last one is gone starts clean.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace eng {

// The fixed places of the subsystems in the frame. Every hook (simulate,
// animate, present, sceneChanging) visits the subsystems in this order, however
// late one was made; docs/architecture.md shows where each runs in the frame.
// Each place but Extra holds one subsystem, of the class named.
enum class SubsystemSlot : uint8_t {
  Physics,    // PhysicsWorld: the Bullet step and its trigger and contact callbacks
  Animation,  // AnimationSystem: animators, root motion, animation events, clip players
  Particles,  // ParticleSystem: streams move, then their collision callbacks
  Ui,         // UiSystem: pointers held by controls that went away are let go
  Audio,      // AudioSystem: the listener and the sources reach the mixer
  Present,    // the display: drawing and the swap
  Extra,      // tools and tests, after the engine's own, in the order they were added
};
inline constexpr size_t kFixedSubsystemSlots = static_cast<size_t>(SubsystemSlot::Extra);

// A part of the engine stepped by the frame (physics, animation, drawing,
// audio). Each hook runs at its place in Engine::frame.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Its place among the subsystems.
  virtual SubsystemSlot slot() const = 0;
  // One physics step of `step` seconds, after the physics-step callbacks;
  // raises that step's trigger and contact callbacks.
  virtual void simulate(float /*step*/) {}
  // Once per frame, after timed calls and routines (animators, particles and
  // their collision callbacks, UI, audio).
  virtual void animate(float /*dt*/) {}
  // Drawing, at the end of the frame; only while `presenting` is set (a
  // window, or offscreen drawing for screenshots).
  virtual void present(float /*dt*/) {}
  // Before the objects of the old scene are destroyed by a scene change.
  virtual void sceneChanging() {}
};

// What the game asks of the application around it; the display honours these.
struct AppSettings {
  int targetFrameRate = -1;   // frames per second to pace to; -1: the display's own rate
  bool cursorVisible = true;  // the pointer cursor is drawn
  bool cursorLocked = false;  // the pointer is held at the centre of the window
  bool neverSleep = false;    // the screen never dims while the game runs
};

struct Clock {
  double time = 0.0;          // game time at the start of this frame
  double fixedTime = 0.0;     // game time of the last physics step
  double realtime = 0.0;      // unscaled time since start
  float deltaTime = 0.0f;     // this frame's game time
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  long long frameCount = 0;
  bool inFixedStep = false;
};

// Read-only view of the clock for game code. During a physics step time and
// step length are the step's.
struct Time {
  static double time();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void setTimeScale(float s);
  static long long frameCount();
  static double realtime();
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine& get();
  static bool exists();

  // ---- Objects --------------------------------------------------------------
  GameObject& create(std::string name, Transform* parent = nullptr);
  // A pattern object for copies: never active, never runs callbacks.
  GameObject& createTemplate(std::string name);
  // An independent copy of `original` and everything below it at a world pose.
  GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  GameObject& instantiate(const GameObject& original);
  // Deferred to the end of this frame, or `delay` seconds of game time later.
  void destroy(GameObject& go, float delay = 0.0f);
  void destroy(Component& c);
  void dontDestroyOnLoad(GameObject& go);
  // An active object by name, or null.
  GameObject* find(std::string_view name) const;
  // Any live, non-template object by name, active or not, or null.
  GameObject* findAny(std::string_view name) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (const auto& go : objects_) {
      if (!go || go->template_ || go->destroying_) continue;
      if (!includeInactive && !go->activeInHierarchy_) continue;
      if (T* t = go->getComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& go : objects_) {
      if (!go || go->template_ || go->destroying_) continue;
      if (!includeInactive && !go->activeInHierarchy_) continue;
      for (const auto& c : go->components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  // Every live object in creation order (for tools and the renderer).
  template <class F>
  void forEachObject(F&& f) const {
    for (const auto& go : objects_)
      if (go && !go->template_) f(*go);
  }
  size_t objectCount() const { return objectSlots_.live(); }
  SlotTable& objectSlots() { return objectSlots_; }
  SlotTable& componentSlots() { return componentSlots_; }

  // ---- Scenes ---------------------------------------------------------------
  // Registers a scene; its build index is the order of registration.
  void registerScene(std::string name, SceneBuilder builder);
  int sceneCount() const { return static_cast<int>(registry_.size()); }
  bool hasScene(std::string_view name) const;
  // The registered scenes' names in build order.
  std::vector<std::string> sceneNames() const;
  // Replaces the active scene at the end of this frame.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  // Builds the scene over the coming frames; activation waits for permission.
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  const Scene* activeScene() const { return active_.get(); }
  // Runs a pending immediate load now (tools and tests; the frame does this itself).
  void flushSceneLoad();

  // ---- Messages -------------------------------------------------------------
  // Queued; delivered at the start of the next frame to a registered method of
  // a component on the active object of that name.
  void sendMessage(std::string objectName, std::string method, std::string arg = {});

  // ---- Frame ----------------------------------------------------------------
  // One frame of `realDt` seconds of real time (see docs/architecture.md).
  void frame(float realDt);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Input& input() { return input_; }
  AppSettings app;
  bool headless = true;
  bool presenting = false;
  bool quitRequested = false;

  // ---- Subsystems -------------------------------------------------------------
  // Takes a subsystem into its slot; a second one for a fixed slot is a fault.
  template <class T>
  T& addSubsystem(std::unique_ptr<T> s) {
    T& ref = *s;
    placeSubsystem(std::move(s));
    return ref;
  }
  // The subsystem in a fixed slot, or null.
  Subsystem* subsystemAt(SubsystemSlot slot) const {
    const auto i = static_cast<size_t>(slot);
    return i < kFixedSubsystemSlots ? fixed_[i].get() : nullptr;
  }
  template <class T>
  T* subsystem() const {
    for (const auto& s : fixed_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    for (const auto& s : extra_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // ---- Scene singletons --------------------------------------------------------
  // One component per class that the rest of a scene reaches without a search
  // (a scene's manager). Kept by handle: it reads null once that component is
  // gone, and a new engine starts with none.
  template <class T>
  T* single() const {
    return static_cast<T*>(static_cast<Component*>(componentSlots_.resolve(singleHandle(&singleKey<T>))));
  }
  template <class T>
  void setSingle(T* c) {
    setSingleHandle(&singleKey<T>, c ? static_cast<const Component*>(c)->handle() : Handle{});
  }

  // One value per class that a part of the engine keeps for the run without
  // the core knowing it (the scene's lighting): made on first use, gone with
  // the engine.
  template <class T>
  T& state() {
    for (auto& [key, held] : states_)
      if (key == &singleKey<T>) return static_cast<StateOf<T>&>(*held).value;
    auto held = std::make_unique<StateOf<T>>();
    T& ref = held->value;
    states_.emplace_back(&singleKey<T>, std::move(held));
    return ref;
  }

  // ---- Used by components -----------------------------------------------------
  void scheduleInvoke(Component& c, std::string_view method, float seconds, float interval);
  void cancelInvoke(const Component& c, std::string_view method);
  bool isInvoking(const Component& c, std::string_view method) const;
  RoutineId startRoutine(Behaviour& b, Routine r);
  void stopRoutine(RoutineId id);
  void stopRoutines(const Behaviour& b);
  size_t runningRoutines() const;
  void behaviourEnabledChanged(Behaviour& b);

 private:
  friend class GameObject;
  friend struct detail_access;
  friend const CloneMap* detail::cloning();
  template <class T>
  static constexpr char singleKey = 0;  // one address per class: the key of its singleton and state
  struct StateBase {
    virtual ~StateBase() = default;
  };
  template <class T>
  struct StateOf : StateBase {
    T value{};
  };
  struct Invocation {
    Handle component;
    std::string method;
    double due;
    float interval;
    uint64_t seq;
  };
  struct RoutineSlot {
    uint64_t id;
    Handle component;
    Handle object;
    Routine::Handle h;
    bool running = false;
    bool dead = false;
  };
  struct Message {
    std::string object, method, arg;
  };
  struct Delayed {
    Handle object;
    double due;
  };

  void placeSubsystem(std::unique_ptr<Subsystem> s);
  template <class F>
  void eachSubsystem(F&& f) {
    // By slot: a hook may install a subsystem on first use; it joins this
    // pass only when its place comes later.
    for (auto& s : fixed_)
      if (s) f(*s);
    for (size_t i = 0; i < extra_.size(); ++i) f(*extra_[i]);
  }
  Handle singleHandle(const void* key) const;
  void setSingleHandle(const void* key, Handle h);

  GameObject& newObject(std::string name, Transform* parent, bool asTemplate);
  void attachComponent(GameObject& go, std::unique_ptr<Component> c, Handle preset = {});
  void activeChanged(GameObject& go, bool nowActive);
  void awakeAndEnable(Component& c);
  void disable(Behaviour& b);
  void endLives(GameObject& go, Component* only);
  void runPendingAwakes();
  void runStarts();
  void runPhysicsSteps();
  void runInvokes();
  void runRoutines();
  void resumeRoutine(RoutineSlot& slot);
  void killRoutinesOf(const GameObject& go);
  void runDestructions();
  void destroyQueued();
  void destroyNow(GameObject& go);
  void deliverMessages();
  void activateLoadedScene();
  void stepBackgroundLoad();
  std::unique_ptr<Scene> beginBuild(int buildIndex, BuildSteps& steps);
  void unloadActiveScene();
  int indexOf(std::string_view name) const;

  // Before the objects and subsystems, so that they outlive everything that holds a handle.
  uint32_t serial_;
  SlotTable objectSlots_;
  SlotTable componentSlots_;
  const CloneMap* cloning_ = nullptr;  // while a template is being copied
  Engine* previous_ = nullptr;         // the engine that ran before this one, if it still exists
  std::vector<std::pair<const void*, Handle>> singles_;
  std::vector<std::pair<const void*, std::unique_ptr<StateBase>>> states_;

  Clock clock_;
  Input input_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
  std::vector<Handle> pendingAwake_;
  std::vector<Handle> pendingStart_;
  int deferDepth_ = 0;
  std::vector<Invocation> invokes_;
  std::vector<Invocation> dueInvokes_;  // the calls being run this frame
  uint64_t invokeSeq_ = 1;
  std::vector<RoutineSlot> routines_;
  uint64_t routineSeq_ = 1;
  std::vector<Message> messages_;
  std::vector<Handle> destroyQueue_;
  std::vector<Handle> componentDestroyQueue_;
  std::vector<Delayed> delayed_;
  std::array<std::unique_ptr<Subsystem>, kFixedSubsystemSlots> fixed_;
  std::vector<std::unique_ptr<Subsystem>> extra_;

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<SceneEntry> registry_;
  std::unique_ptr<Scene> active_;
  Scene* building_ = nullptr;  // scene receiving new objects while its builder runs
  int pendingLoad_ = -1;
  struct Background {
    std::shared_ptr<AsyncLoad> op;
    int index;
    std::unique_ptr<Scene> scene;
    BuildSteps steps;
    std::vector<Handle> objects;
    std::vector<Handle> awakes;  // components waiting for the activation
    bool built = false;
  };
  std::unique_ptr<Background> background_;
};

inline Engine& engine() { return Engine::get(); }
inline Input& input() { return Engine::get().input(); }

// A class's scene singleton in the running engine, read and set like a static
// reference: `static SceneSingleton<Manager> instance;` then `instance = this`
// when it starts and `instance.get()` (null when there is none) anywhere.
template <class T>
class SceneSingleton {
 public:
  T* get() const { return Engine::exists() ? Engine::get().single<T>() : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  SceneSingleton& operator=(T* c) {
    Engine::get().setSingle<T>(c);
    return *this;
  }
};

}  // namespace eng
