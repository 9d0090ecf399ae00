// Routines: C++20 coroutines that wait for frames, seconds, conditions or other routines.
//   Routine Blink(Ref<Image> image) { co_await WaitForSeconds{0.5f}; ... }
//   behaviour.StartCoroutine(Blink(image));
// Routines take their parameters by value: the frame outlives the caller's stack.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

/// Resumes at the next frame.
struct NextFrame {};
/// Resumes once this many seconds of scaled time have passed (never while the time scale is 0).
struct WaitForSeconds {
    float seconds;
};
/// Resumes once this many seconds of real time have passed.
struct WaitForSecondsRealtime {
    float seconds;
};
/// Resumes at the first frame (after this one) where the condition holds.
/// GCC 12 moves the temporaries of a co_await expression across the suspension bit by bit, which
/// breaks a temporary condition that captures strings, containers, Refs or other owning objects.
/// Such a wait is named first: `WaitUntil ready{[ref] {...}}; co_await ready;`. A temporary
/// lambda that captures only plain values (pointers, numbers) is fine.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& f) : condition(std::forward<F>(f)) {}
    std::function<bool()> condition;
};

template <class T>
concept AwaitableRequest = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Until, Child };

    struct Wait {
        WaitKind kind = WaitKind::None;
        int frame = 0;     // the frame the wait began in; it never ends in that frame
        double until = 0;  // for timed waits
        std::function<bool()> condition;
    };

    struct ChildAwaiter {
        Handle child;
        Handle awaiting;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume();
        ~ChildAwaiter();
    };

    struct promise_type {
        Wait wait;
        Handle child;   // the nested routine this one awaits; owned
        Handle parent;  // the routine awaiting this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        // By reference: GCC 12 destroys a by-value awaitable parameter twice when it holds a
        // heap-allocated callable.
        std::suspend_always await_transform(const WaitUntil& w);
        ChildAwaiter await_transform(Routine&& child);
        template <AwaitableRequest R>
        std::suspend_always await_transform(const R& request) {
            auto done = [request] { return request.IsDone(); };
            return await_transform(WaitUntil{done});
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine frame over (to the scheduler or an awaiting parent).
    Handle Release() { return std::exchange(m_Handle, {}); }

private:
    explicit Routine(Handle h) : m_Handle(h) {}
    Handle m_Handle;
};

}  // namespace engine
