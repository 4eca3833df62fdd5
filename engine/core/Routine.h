// Timed routines as C++20 coroutines owned by a behaviour:
//   Routine Blink() { co_await Seconds(2); ...; co_await NextFrame(); ... }
// Seconds waits game time, RealSeconds unscaled time; a wait always lasts at least until the next
// frame. Deactivating the owner's object ends its routines; a scene load ends every routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace eng {

class Behaviour;

struct RoutineWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, Until };
    Kind kind = Kind::None;
    double until = 0;
    int frame = 0;
    std::function<bool()> pred;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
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
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    Handle h_;
};

// Handle of a started routine; default-constructed means "none".
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
void SetWait(Routine::promise_type& p, RoutineWait::Kind kind, double seconds);
}

struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), RoutineWait::Kind::GameTime, seconds);
    }
    void await_resume() const noexcept {}
};

struct RealSeconds {
    double seconds;
    explicit RealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), RoutineWait::Kind::RealTime, seconds);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), RoutineWait::Kind::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first frame (after this one) in which `pred` holds.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::SetWait(h.promise(), RoutineWait::Kind::Until, 0);
        h.promise().wait.pred = std::move(pred);
    }
    void await_resume() const noexcept {}
};

// The scheduler behind Behaviour::StartRoutine; the engine loop calls ResumeDue once a frame.
class Routines {
  public:
    static RoutineHandle Start(Behaviour* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(Behaviour* owner);
    static bool IsRunning(RoutineHandle handle);
    static void ResumeDue();
    static void Clear();
    static size_t Count();
};

}  // namespace eng
