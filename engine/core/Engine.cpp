/*
 * Drives the game one frame at a time: Step advances time, starts new components, then alternates
 * the modules' hooks with passes over the live component list. EngineState carries what outlasts a
 * frame: the installed hooks, the unspent fixed time and whether quit was delivered. Destroys and
 * list compaction wait until LateUpdate is over, and Reset clears the run's state but keeps the
 * hooks.
 */
#include "engine/core/Engine.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/InvokeGuarded.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/detail/ObjectLifecycle.h"
#include "engine/core/detail/RoutineScheduler.h"

namespace engine {

namespace {

// Where in Step a slot runs.
enum class Place { FrameStart, FixedStep, Input, AfterUpdate, Tweens };

// Count is no real slot; it is listed only to complete the switch, and RunHooks stops short of it.
constexpr Place PlaceOf(FrameHook slot) {
    switch (slot) {
        case FrameHook::FrameStart:
        case FrameHook::Audio:
            return Place::FrameStart;
        case FrameHook::PhysicsStep:
            return Place::FixedStep;
        case FrameHook::InputState:
        case FrameHook::UiEvents:
            return Place::Input;
        case FrameHook::Navigation:
            return Place::AfterUpdate;
        case FrameHook::Tweens:
        case FrameHook::Animators:
        case FrameHook::Count:
            break;
    }
    return Place::Tweens;
}

constexpr size_t kSlots = static_cast<size_t>(FrameHook::Count);

// A replaced scene's objects freed a frame: a runner level (a few thousand objects) is gone well
// within its transition, at a fraction of a millisecond a frame.
constexpr size_t kBuriedFreedPerFrame = 400;

struct EngineState {
    std::array<std::vector<std::function<void()>>, kSlots> hooks;
    std::vector<std::function<void()>> resetHooks;
    double fixedAccumulator = 0;
    bool quitDelivered = false;
};

// A local static, built on the first call, so modules can add hooks during static initialisation.
EngineState& State() {
    static EngineState state;
    return state;
}

// Walks the slots in enum order, so the enum decides who runs first within a place; hooks sharing
// one slot run in the order they were added.
void RunHooks(Place place) {
    auto& hooks = State().hooks;
    for (size_t slot = 0; slot < kSlots; ++slot) {
        if (PlaceOf(static_cast<FrameHook>(slot)) != place)
            continue;
        for (auto& hook : hooks[slot])
            InvokeGuarded(hook, [] { return std::string("Exception in an engine module: "); });
    }
}

}  // namespace

struct EngineAccess {
    template <class Fn>
    static void ForLive(const char* hookName, bool needStarted, Fn&& fn) {
        // Passing every bit turns the mask test off. Focus and quit have no bit of their own, so a
        // component with none of the frame hooks must still be reached.
        ForLiveWith(kAllFrameHooks, hookName, needStarted, fn);
    }

    /// Only the components whose class has one of the hooks in bits.
    template <class Fn>
    static void ForLiveWith(unsigned bits, const char* hookName, bool needStarted, Fn&& fn) {
        auto& live = ObjectLifecycle::Live();
        const auto& hooks = ObjectLifecycle::LiveHooks();
        // Components woken during this pass wait for the next frame (they have not started).
        size_t count = live.size();
        // Indexed rather than iterated, since a hook may wake components and grow the list. With
        // 10 entries at the start, an 11th added during the pass is not visited.
        for (size_t i = 0; i < count; ++i) {
            // hooks runs parallel to live, so a component without the hook is passed over without
            // loading it from memory.
            if (bits != kAllFrameHooks && (hooks[i] & bits) == 0)
                continue;
            Component* c = live[i];
            if (c == nullptr || !c->m_LiveEnabled || c->IsDestroying())
                continue;
            // A component woken after this frame's RunStarts gets no update hooks until the next
            // frame has started it.
            if (needStarted && !c->m_Started)
                continue;
            InvokeHook(*c, hookName, [&] { fn(*c); });
        }
    }

    static void RunStarts() {
        auto& hooks = ObjectLifecycle::LiveHooks();
        ForLiveWith(kStartHook, "Start", false, [&hooks](Component& c) {
            if (c.m_Started)
                return;
            // Set before the call, so a Start that throws or re-enters is not run a second time.
            // Clearing the bit (15 becomes 14) lets later Start passes skip the component by mask
            // alone.
            c.m_Started = true;
            hooks[static_cast<size_t>(c.m_LiveIndex)] &= static_cast<uint8_t>(~kStartHook);
            c.Start();
        });
    }
};

void Engine::Step(float realDelta) {
    EngineState& s = State();
    Time::BeginFrame(realDelta);
    Application::ServiceReads();
    RunHooks(Place::FrameStart);

    // The load comes before RunStarts so that components it wakes can start, and then update, in
    // this same frame.
    SceneManager::ApplyPendingLoad();
    EngineAccess::RunStarts();

    constexpr int kMaxFixedSteps = 8;
    const float fixed = Time::GetFixedDeltaTime();
    s.fixedAccumulator += Time::GetDeltaTime();
    // Spends whole fixed steps and carries the rest over: with a step of 0.02, a delta of 0.05
    // runs two and leaves 0.01. The 1e-7 lets a sum that rounding left just short still count as a
    // full step.
    for (int n = 0; n < kMaxFixedSteps && s.fixedAccumulator + 1e-7 >= fixed; ++n) {
        s.fixedAccumulator -= fixed;
        Time::EnterFixedStep(true);
        EngineAccess::ForLiveWith(kFixedUpdateHook, "FixedUpdate", true,
                                  [](Component& c) { c.FixedUpdate(); });
        RunHooks(Place::FixedStep);
        Time::EnterFixedStep(false);
    }
    // More than one step can be left only when the cap of 8 was hit: at 0.02, a delta of 0.2 runs
    // 8 steps and the remaining 0.04 is dropped.
    if (s.fixedAccumulator > fixed)
        s.fixedAccumulator = 0;  // fell behind: drop the backlog

    RunHooks(Place::Input);
    EngineAccess::ForLiveWith(kUpdateHook, "Update", true, [](Component& c) { c.Update(); });
    RunHooks(Place::AfterUpdate);
    RoutineScheduler::Tick();
    RunHooks(Place::Tweens);
    EngineAccess::ForLiveWith(kLateUpdateHook, "LateUpdate", true, [](Component& c) { c.LateUpdate(); });

    // Destroys are flushed only now, after the passes above, which skip components already marked
    // as destroying.
    FlushDelayedDestroys();
    ObjectLifecycle::FlushDestroys();
    ObjectLifecycle::CompactLive();
    ObjectLifecycle::FreeBuried(kBuriedFreedPerFrame);
    SceneManager::StepPreparing();
    // Each change gets its own pass, so focus lost and regained within a frame reaches components
    // as two calls, in order.
    for (bool focused : Application::TakeFocusChanges()) {
        EngineAccess::ForLive("OnApplicationFocus", false,
                              [focused](Component& c) { c.OnApplicationFocus(focused); });
    }
    if (Application::IsQuitRequested())
        DeliverQuit();
}

void Engine::StepFrames(int frames, float realDelta) {
    for (int i = 0; i < frames; ++i)
        Step(realDelta);
}

bool Engine::StepUntil(const std::function<bool()>& done, float maxSeconds, float realDelta) {
    // The budget is measured in unscaled time. The predicate is tested first, so one that already
    // holds runs no frame, and a budget of 0 still allows one frame before giving up.
    double start = Time::GetUnscaledTime();
    while (!done()) {
        if (Time::GetUnscaledTime() - start > maxSeconds)
            return false;
        Step(realDelta);
    }
    return true;
}

void Engine::AddHook(FrameHook slot, std::function<void()> hook) {
    // Count would index one past the end of the hooks array.
    if (slot == FrameHook::Count)
        return;
    State().hooks[static_cast<size_t>(slot)].push_back(std::move(hook));
}

void Engine::AddResetHook(std::function<void()> hook) {
    State().resetHooks.push_back(std::move(hook));
}

void Engine::DeliverQuit() {
    EngineState& s = State();
    if (s.quitDelivered)
        return;
    // Set before the pass, so a handler that calls DeliverQuit again does not repeat it. Only
    // Reset rearms it.
    s.quitDelivered = true;
    EngineAccess::ForLive("OnApplicationQuit", false, [](Component& c) { c.OnApplicationQuit(); });
}

void Engine::Reset() {
    RoutineScheduler::Reset();
    ClearDelayedDestroys();
    SceneManager::DiscardPreparedScene();
    ObjectLifecycle::Reset();
    for (auto& hook : State().resetHooks)
        hook();
    // Cancelled after the objects and modules are torn down, so a load requested during that work
    // is dropped as well.
    SceneManager::CancelPendingLoad();
    Time::Reset();
    Application::Reset();
    State().fixedAccumulator = 0;
    State().quitDelivered = false;
}

}  // namespace engine
