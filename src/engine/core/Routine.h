#pragma once
// Timed routines: C++20 coroutines that wait between their steps.
//
//     engine::Routine GetUp() {
//         co_await engine::WaitSeconds(1.5f);   // game time: stops while the time scale is 0
//         knockedDown = false;
//     }
//     StartRoutine(GetUp(), "GetUp");            // runs at once up to its first wait
//
// A routine belongs to the component that started it and ends when that component's object is
// destroyed or deactivated, or when it is stopped by name. Routines resume after Update, between
// frames; a routine waiting for a fixed step resumes in the fixed-step phase.

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, GameSeconds, RealSeconds, Frame, FixedStep, Routine };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::coroutine_handle<promise_type> child;  // the routine this one waits for
        bool failed = false;
        // Set by the scheduler when it takes note of the wait.
        bool armed = false;
        long frame = 0;
        long fixedStep = 0;
        double wake = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failed = true; }
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    /// Hands the coroutine over to a scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

    /// Waiting for another routine: `co_await ChildRoutine();` resumes when the child ends.
    bool await_ready() const noexcept { return done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) {
        parent.promise().wait = WaitKind::Routine;
        parent.promise().armed = false;
        parent.promise().child = Release();
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
        h.promise().armed = false;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time; at least until the next frame.
inline detail::WaitAwaiter WaitSeconds(double seconds) {
    return {WaitKind::GameSeconds, seconds};
}
/// Waits this many seconds of real time, also while the game is paused.
inline detail::WaitAwaiter WaitRealSeconds(double seconds) {
    return {WaitKind::RealSeconds, seconds};
}
/// Waits until the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::Frame, 0};
}
/// Waits until after the next fixed step.
inline detail::WaitAwaiter NextFixedStep() {
    return {WaitKind::FixedStep, 0};
}

}  // namespace engine
