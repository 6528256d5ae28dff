// Routines on C++20 coroutines. A member coroutine of a behaviour returns
// Routine and waits with `co_await waitSeconds(s)` (game time) or
// `co_await nextFrame()`. The engine resumes it in the frame's routine phase.
#pragma once

#include <coroutine>
#include <exception>

namespace eng {

class Routine {
 public:
  struct promise_type {
    double wakeTime = 0.0;   // game time at which the wait is over
    long long wakeFrame = 0; // or the frame after which it is over
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

namespace detail {
double routineNow();
long long routineFrame();
}  // namespace detail

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wakeTime = detail::routineNow() + seconds;
    h.promise().wakeFrame = -1;
  }
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wakeTime = 0.0;
    h.promise().wakeFrame = detail::routineFrame();
  }
  void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(float s) { return WaitSeconds{s}; }
inline NextFrame nextFrame() { return NextFrame{}; }

}  // namespace eng
