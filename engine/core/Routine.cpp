/*
 * Each co_await passes through await_transform, which notes in the promise what the routine waits
 * for and suspends it; the scheduler resumes it later. A nested routine is instead started at
 * once, linked with its parent in both directions, and its failure is rethrown in the parent.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

namespace {

// Writes every field, so nothing of the previous wait remains, its condition and captures
// included.
std::suspend_always SetWait(Routine::promise_type& p, Routine::WaitKind kind, double until,
                            std::function<bool()> condition = {}) {
    p.wait.kind = kind;
    p.wait.frame = Time::GetFrameCount();
    p.wait.until = until;
    p.wait.condition = std::move(condition);
    return {};
}

}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return SetWait(*this, WaitKind::NextFrame, 0);
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // Stored as a point in time: 0.5 seconds asked for at 10 gives 10.5.
    return SetWait(*this, WaitKind::ScaledTime, Time::GetTime() + w.seconds);
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return SetWait(*this, WaitKind::RealTime, Time::GetUnscaledTime() + w.seconds);
}

std::suspend_always Routine::promise_type::await_transform(const WaitUntil& w) {
    return SetWait(*this, WaitKind::Until, 0, w.condition);
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    // The frame passes from the Routine to the awaiter here, and on to the parent's promise in
    // await_suspend.
    return ChildAwaiter{child.Release()};
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    Handle c = std::exchange(child, {});
    c.promise().parent = parent;
    parent.promise().child = c;
    parent.promise().wait = Wait{WaitKind::Child, Time::GetFrameCount(), 0, {}};
    awaiting = parent;
    c.resume();
    // A child that finishes later is unwound by the scheduler; one that finished already is
    // unwound here and the parent goes straight on.
    if (!c.done())
        return true;
    parent.promise().child = {};
    // Taken before the destroy below, because the error lives in the child's frame.
    if (c.promise().error)
        parent.promise().error = c.promise().error;
    c.destroy();
    return false;
}

// The exchange empties the parent's error, so a parent that catches the exception does not stay
// marked as failed.
void Routine::ChildAwaiter::await_resume() {
    // A child's failure surfaces in its parent at the co_await, like an ordinary call's.
    if (awaiting && awaiting.promise().error)
        std::rethrow_exception(std::exchange(awaiting.promise().error, {}));
}

// Frees a child that was never handed to the parent's promise.
Routine::ChildAwaiter::~ChildAwaiter() {
    if (child)
        child.destroy();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle)
        m_Handle.destroy();
}

}  // namespace engine
