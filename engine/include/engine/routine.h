// Routines: C++20 coroutines that wait and resume on the main thread.
//
//     engine::Routine AudioManager::playSound(AudioClip clip, float volume, float delay) {
//         co_await engine::waitSeconds(delay);
//         mySource->playOneShot(clip, volume);
//     }
//     ...
//     startRoutine(playSound(clip, volume, delay));
//
// A routine body does not run when the function is called; startRoutine() runs it at once up
// to its first co_await, and the engine's frame loop resumes it from then on. Every wait
// suspends for at least one frame, even a wait of 0 s, so whatever follows it happens at the
// earliest in the next frame. Waits in scaled seconds stop while the time scale is 0; waits in
// real seconds do not.
//
// Lifetime: a routine belongs to the component that started it. It is destroyed, without
// running further, when the component is destroyed or its object is deactivated (a routine
// never runs for an inactive object). Disabling only the component leaves it running.
// Local variables of a routine live until it finishes or is destroyed; the component's own
// fields may be used freely, because the routine never outlives it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, Frames, ScaledSeconds, RealSeconds, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> condition;  // for WaitKind::Until
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();  // logs and ends the routine
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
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

    // Hands the coroutine over to the scheduler, which owns it from then on.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The awaitable returned by the wait functions below.
struct Wait {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};

// Waits the given seconds of scaled game time (at least one frame).
inline Wait waitSeconds(float seconds) { return Wait{{WaitKind::ScaledSeconds, seconds, {}}}; }
// Waits the given seconds of real time, ignoring the time scale (at least one frame).
inline Wait waitRealSeconds(float seconds) { return Wait{{WaitKind::RealSeconds, seconds, {}}}; }
// Waits until the next frame.
inline Wait nextFrame() { return Wait{{WaitKind::Frames, 0, {}}}; }
// Waits until `condition` holds, checked once per frame from the next frame on.
inline Wait waitUntil(std::function<bool()> condition) {
    return Wait{{WaitKind::Until, 0, std::move(condition)}};
}

// Identifies a started routine so it can be stopped; 0 is never a routine.
using RoutineId = uint64_t;

}  // namespace engine
