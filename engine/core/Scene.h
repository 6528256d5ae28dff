// Scenes: a registry of scene builders by build index and name, and the
// background load that builds a scene step by step over several frames.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace eng {

// A scene builder is a coroutine that creates the scene's objects and
// `co_yield`s how far it has come (0..1) between its steps, so that a
// background load spreads the work over frames and reports real progress.
class BuildSteps {
 public:
  struct promise_type {
    float progress = 0.0f;
    BuildSteps get_return_object() { return BuildSteps{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(float p) noexcept {
      progress = p;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;
  BuildSteps() = default;
  explicit BuildSteps(Handle h) : h_(h) {}
  BuildSteps(BuildSteps&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  BuildSteps& operator=(BuildSteps&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~BuildSteps() {
    if (h_) h_.destroy();
  }
  // Runs the next step; false once the builder has finished.
  bool step() {
    if (!h_ || h_.done()) return false;
    h_.resume();
    return !h_.done();
  }
  bool done() const { return !h_ || h_.done(); }
  float progress() const { return h_ ? (h_.done() ? 1.0f : h_.promise().progress) : 1.0f; }

 private:
  Handle h_;
};

class Scene;
using SceneBuilder = std::function<BuildSteps(Scene&)>;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // Wall-clock milliseconds its builder took, with the awakes of its objects
  // (a background load adds up its steps).
  double buildMs() const { return buildMs_; }

 private:
  friend class Engine;
  std::string name_;
  int buildIndex_;
  double buildMs_ = 0.0;
};

// What a background load reports. Progress runs to 0.9 while the scene is
// built and stays there until activation is allowed; it reads 1 and `isDone`
// once the new scene is the active one.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class Engine;
  std::string scene_;
  float progress_ = 0.0f;
  bool done_ = false;
};

}  // namespace eng
