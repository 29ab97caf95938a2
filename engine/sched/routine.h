#pragma once
// Routines: C++20 coroutines that belong to a component and wait across frames.
//
//   eng::Routine Blink() {
//     eng::WaitSeconds pause{0.5f};
//     co_await pause;
//     ...
//   }
//   StartRoutine(Blink());
//
// The first segment runs inside the start call, up to the first wait.
//
// g++ 12 may destroy a temporary with a destructor twice when it is made inside a co_await
// expression (a lambda with captures, a text, a shared pointer, a struct holding one). Build
// every wait object in a named local first and await the local (CI refuses `co_await` on a
// braced temporary: scripts/check-sources.sh):
//   auto wait = eng::WaitDone(request);
//   co_await wait;

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, FixedStep, EndOfFrame, Until, Routine };

using RoutineId = std::uint64_t;

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0;              // game or real seconds
  std::uint64_t since = 0;       // frame or fixed-step count when the wait began
  std::function<bool()> predicate;
  RoutineId other = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }
  bool Valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over (to the scheduler); the Routine is empty afterwards.
  Handle Release() { return std::exchange(handle_, {}); }

  // `co_await SomeRoutine();` starts it on the same component and waits for its end.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The wait objects. Each may be kept and awaited again, except WaitUntil (and WaitDone),
// which hands its predicate to the scheduler: awaiting it twice is an error in the routine.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitSeconds {  // game seconds; 0 lasts until the next frame
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {  // unscaled seconds; runs at time scale 0
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
// Resumes in the routine phase of the first frame at which the predicate holds
// (checked from the next frame on).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  // Moves the predicate out, so a temporary destroyed twice holds nothing to free twice.
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
// Waits for another running routine to end (at once when it already has).
struct WaitRoutine {
  RoutineId id;
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
// Waits on anything with `bool IsDone() const` held by a shared pointer (web requests,
// asynchronous loads and releases).
template <class Op>
WaitUntil WaitDone(std::shared_ptr<Op> op) {
  return WaitUntil{[op = std::move(op)] { return !op || op->IsDone(); }};
}

struct Routine::Awaiter {
  Routine routine;
  RoutineId child = 0;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle parent);
  void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

}  // namespace eng
