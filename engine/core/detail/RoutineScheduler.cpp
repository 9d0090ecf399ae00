/*
 * Keeps the coroutines started for behaviours and resumes them as their waits end. Start runs a
 * routine at once, up to its first wait or its end. Each Tick then looks at the innermost
 * coroutine of a chain, the one whose wait decides, and hands it to Advance when that wait is
 * over. Finished and stopped entries are first only flagged, and Compact erases them later, so
 * that the list keeps its indices during a tick. The scheduler owns the coroutine frames it is
 * given and destroys them.
 */
#include "engine/core/detail/RoutineScheduler.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeGuarded.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

using Handle = Routine::Handle;

// The raw owner is only compared, in StopAll, while ownerRef tells whether the behaviour still
// exists. top is the outermost coroutine, emptied once its chain is destroyed.
struct Entry {
    uint64_t id;
    const Behaviour* owner;
    Ref<Behaviour> ownerRef;
    Handle top;
    bool running = false;
    bool stopped = false;
};

struct SchedulerState {
    // Held by pointer so that an Entry& in Tick or Advance stays valid when a resumed routine
    // starts another and the vector reallocates.
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 1;
    int ticking = 0;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

Handle Innermost(Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

void DestroyChain(Handle top) {
    // Child links lead down from the top but frames are destroyed from the bottom up, so the
    // handles are gathered first.
    std::vector<Handle> chain;
    for (Handle h = top; h; h = h.promise().child)
        chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        it->destroy();
}

void LogFailure(const Entry& e, std::exception_ptr error) {
    std::string name = e.ownerRef ? e.ownerRef->GetGameObject().GetName() : std::string("?");
    Log::Error("Routine on '" + name + "' failed: " + ExceptionText(error));
}

bool IsWaitOver(Routine::promise_type& p) {
    const Routine::Wait& w = p.wait;
    if (w.kind == Routine::WaitKind::Child)
        return false;
    // A wait is not over in the frame it recorded, even if its time is zero: with w.frame 10,
    // frame 11 is the first that can pass.
    if (Time::GetFrameCount() <= w.frame)
        return false;
    // Frame times are sums of 1/60 s; the tolerance keeps 30 frames equal to half a second.
    constexpr double kEpsilon = 1e-6;
    switch (w.kind) {
        case Routine::WaitKind::ScaledTime:
            return Time::GetTime() + kEpsilon >= w.until;
        case Routine::WaitKind::RealTime:
            return Time::GetUnscaledTime() + kEpsilon >= w.until;
        case Routine::WaitKind::Until:
            return !w.condition || w.condition();
        default:
            return true;
    }
}

/// Resumes h and unwinds finished routines up the chain, resuming each parent in turn.
void Advance(Entry& e, Handle h) {
    e.running = true;
    try {
        h.resume();
        // If A awaits B and B awaits C, the end of C resumes B, and if B then ends too, A resumes
        // in the same call. A stop made from inside the routine breaks off this climb.
        while (!e.stopped && h.done()) {
            Handle parent = h.promise().parent;
            std::exception_ptr error = h.promise().error;
            if (!parent) {
                if (error)
                    LogFailure(e, error);
                break;
            }
            // Unlinked before its frame goes, or a later DestroyChain from the top would destroy
            // it a second time.
            parent.promise().child = {};
            h.destroy();
            parent.promise().error = error;  // rethrown in the parent at its co_await
            parent.resume();
            h = parent;
        }
    } catch (...) {
        LogFailure(e, std::current_exception());
        e.stopped = true;
    }
    e.running = false;
    if (e.top.done() || e.stopped) {
        e.stopped = true;
        DestroyChain(e.top);
        e.top = {};
    }
}

void Compact() {
    auto& entries = State().entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return e->stopped; }),
                  entries.end());
}

void StopEntry(Entry& e) {
    if (e.stopped)
        return;
    e.stopped = true;
    // A coroutine may be destroyed only while suspended, so a running one is just flagged here and
    // Advance destroys its chain when the resume returns.
    if (!e.running && e.top) {
        DestroyChain(e.top);
        e.top = {};
    }
}

}  // namespace

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Handle h = routine.Release();
    if (!h)
        return {};
    SchedulerState& s = State();
    auto entry = std::make_unique<Entry>(Entry{s.nextId++, &owner, Ref<Behaviour>(&owner), h});
    Entry& e = *entry;
    s.entries.push_back(std::move(entry));
    // The id is copied now because the routine may finish inside Advance, and Compact then frees
    // its entry.
    RoutineHandle handle{e.id};
    Advance(e, h);
    if (s.ticking == 0)
        Compact();
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : State().entries) {
        if (e->id == handle.id)
            StopEntry(*e);
    }
    if (State().ticking == 0)
        Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& e : State().entries) {
        if (e->owner == &owner)
            StopEntry(*e);
    }
    if (State().ticking == 0)
        Compact();
}

void RoutineScheduler::Tick() {
    SchedulerState& s = State();
    ++s.ticking;
    // Routines started during this pass already ran to their first wait; they resume next frame.
    size_t count = s.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *s.entries[i];
        if (e.stopped)
            continue;
        if (!e.ownerRef) {
            StopEntry(e);
            continue;
        }
        Handle inner = Innermost(e.top);
        if (IsWaitOver(inner.promise()))
            Advance(e, inner);
    }
    --s.ticking;
    Compact();
}

int RoutineScheduler::RunningCount() {
    int n = 0;
    for (auto& e : State().entries)
        n += e->stopped ? 0 : 1;
    return n;
}

void RoutineScheduler::Reset() {
    for (auto& e : State().entries)
        StopEntry(*e);
    // nextId is not reset, so a handle from before cannot match a routine started afterwards.
    State().entries.clear();
}

}  // namespace engine
