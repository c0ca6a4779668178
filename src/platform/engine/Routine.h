// Routine: a stepwise procedure (C++20 coroutine) resumed by the frame loop after each wait.
//
//   eng::Routine Splash::Load() {
//     co_await eng::WaitSeconds{3.0f};       // game time
//     co_await eng::WaitRealSeconds{1.0f};   // real time, ignores time scale
//     co_await eng::NextFrame{};
//     co_await eng::WaitUntil{[this] { return ready; }};
//   }
//
// Start one with Component::StartCoroutine; it runs at once up to its first wait and is
// resumed in the routines phase of later frames. An exception inside ends the routine and is
// logged by the host.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/Coroutine.h"

namespace eng {

using RoutineId = uint64_t;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double amount = 0;  // seconds to wait, turned into a deadline when the routine suspends
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine{co::coroutine_handle<promise_type>::from_promise(*this)}; }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::GameSeconds, seconds, {}}}; }
};
struct WaitRealSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::RealSeconds, seconds, {}}}; }
};
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::NextFrame, 0, {}}}; }
};
struct WaitUntil {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::Until, 0, condition}}; }
};

}  // namespace eng
