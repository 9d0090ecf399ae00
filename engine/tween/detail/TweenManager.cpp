/*
 * Stores tweens in reusable slots, each with a generation that Resolve compares, so an outdated
 * handle yields nullptr. Add appends to m_Roots, Advance moves those roots when the frame hook
 * fires, and Kill only sets a flag. Compact later drops the killed roots, Free retires their
 * slots, and the cores wait in m_Graveyard until the lists are settled. m_ByTarget is a second
 * view of the same cores, sorted by serial, which Index and Unindex must keep in step with each
 * change of target.
 */
#include "engine/tween/detail/TweenManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/InvokeGuarded.h"
#include "engine/core/Time.h"

namespace engine::detail {

namespace {

// The argument order suits std::upper_bound, which passes the searched value first; the search
// lands on the first core with a larger serial.
struct BySerial {
    bool operator()(uint64_t serial, const TweenCore* core) const { return serial < core->serial; }
};

}  // namespace

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

void TweenManager::InstallHooks() {
    // Add calls this every time; the flag keeps Advance from being hooked twice, which would move
    // tweens twice a frame.
    if (m_HooksInstalled)
        return;
    m_HooksInstalled = true;
    Engine::AddHook(FrameHook::Tweens, [] { Get().Advance(); });
    Engine::AddResetHook([] { Get().Clear(); });
}

TweenCore* TweenManager::Add(std::unique_ptr<TweenCore> core) {
    InstallHooks();
    uint32_t slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    TweenCore* raw = core.get();
    raw->slot = slot;
    raw->serial = m_NextSerial++;
    raw->createdFrame = Time::GetFrameCount();
    m_Slots[slot].core = std::move(core);
    m_Roots.push_back(raw);
    if (raw->hasTarget)
        Index(*raw);
    return raw;
}

void TweenManager::SetTarget(TweenCore& core, Object* target) {
    // Has to run before Index, which overwrites indexedUnder, the record of the list the core is
    // in.
    Unindex(core);
    core.target = Ref<Object>(target);
    core.hasTarget = target != nullptr;
    if (core.hasTarget)
        Index(core);
}

void TweenManager::Index(TweenCore& core) {
    core.indexedUnder = core.target.Get();
    if (core.indexedUnder == nullptr)
        return;
    // Kept in the order of making (a tween may be given its target long after it was made).
    std::vector<TweenCore*>& list = m_ByTarget[core.indexedUnder];
    list.insert(std::upper_bound(list.begin(), list.end(), core.serial, BySerial()), &core);
}

void TweenManager::Unindex(TweenCore& core) {
    if (core.indexedUnder == nullptr)
        return;
    // Looks under the recorded address, since the target may have died meanwhile; the pointer is
    // only a key here and is not dereferenced.
    auto it = m_ByTarget.find(core.indexedUnder);
    core.indexedUnder = nullptr;
    if (it == m_ByTarget.end())
        return;
    std::vector<TweenCore*>& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), &core), list.end());
    if (list.empty())
        m_ByTarget.erase(it);
}

TweenCore* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (generation == 0 || slot >= m_Slots.size())
        return nullptr;
    const Slot& s = m_Slots[slot];
    if (s.generation != generation || !s.core || s.core->killed)
        return nullptr;
    return s.core.get();
}

void TweenManager::Kill(TweenCore& core, bool silent) {
    if (core.killed)
        return;
    // Set before onKill runs, so a callback that kills the same tween again returns at once, and
    // Resolve already gives nullptr for it.
    core.killed = true;
    std::vector<TweenCore*> children;
    core.CollectChildren(children);
    for (TweenCore* child : children)
        Kill(*child, true);
    if (!silent && core.onKill)
        core.onKill();
}

void TweenManager::Complete(TweenCore& core) {
    // A tween that completed is ended right after its OnComplete; nothing more to do.
    if (core.killed || core.nested || core.completed)
        return;
    if (core.TargetDead()) {
        Kill(core, true);
        return;
    }
    if (core.loops < 0)
        return;
    // Skips what is left of the delay and the loops; a tween that has not started yet is started
    // here first. Kill follows, so onKill comes after onComplete.
    core.Goto(core.FullDuration());
    Kill(core, false);
}

template <class Pick, class Act>
int TweenManager::ForEachOfTarget(const Object* target, Pick pick, Act act) {
    if (target == nullptr)
        return 0;
    // Tweens made by the callbacks of these calls are not part of this one.
    const uint64_t madeBefore = m_NextSerial;
    // Serials begin at 1, so 0 precedes them all. With serials 3, 5 and 9 listed, passed goes 0,
    // 3, 5, 9, and each search resumes right after the last one even if the list has changed.
    uint64_t passed = 0;
    int count = 0;
    for (;;) {
        // The next in the roots' order, looked up afresh: a callback may have changed the list.
        auto it = m_ByTarget.find(target);
        if (it == m_ByTarget.end())
            break;
        const std::vector<TweenCore*>& list = it->second;
        auto at = std::upper_bound(list.begin(), list.end(), passed, BySerial());
        if (at == list.end() || (*at)->serial >= madeBefore)
            break;
        TweenCore* next = *at;
        passed = next->serial;
        // A listed tween whose target died may share the address of a new object.
        if (next->killed || next->completed || next->nested || !next->hasTarget ||
            next->target.Get() != target || !pick(*next))
            continue;
        ++count;
        act(*next);
    }
    return count;
}

int TweenManager::KillByTarget(const Object* target, bool complete) {
    return ForEachOfTarget(
        target, [](const TweenCore&) { return true; },
        [this, complete](TweenCore& core) {
            // An endless tween has no end to go to, so it is killed where it stands.
            if (complete && core.loops >= 0) {
                Complete(core);
            } else {
                Kill(core, false);
            }
        });
}

int TweenManager::CompleteByTarget(const Object* target) {
    return ForEachOfTarget(
        target, [](const TweenCore& core) { return core.loops >= 0; },
        [this](TweenCore& core) { Complete(core); });
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const TweenCore* core : m_Roots) {
        if (!core->killed && !core->nested)
            ++count;
    }
    return count;
}

void TweenManager::Advance() {
    const int frame = Time::GetFrameCount();
    const double scaled = Time::GetDeltaTime();
    const double unscaled = Time::GetUnscaledDeltaTime();
    // Tweens made during this pass (by callbacks) first advance next frame.
    const size_t n = m_Roots.size();
    // Indexed rather than iterated, because an Add from a callback may reallocate m_Roots.
    for (size_t i = 0; i < n; ++i) {
        TweenCore* core = m_Roots[i];
        if (core->killed || core->nested || !core->playing || core->createdFrame == frame)
            continue;
        if (core->TargetDead()) {
            Kill(*core, true);
            continue;
        }
        const double dt = core->unscaled ? unscaled : scaled;
        // With time stopped, a tween that has not started still goes on, so one without delay
        // writes its first value even in a paused game.
        if (dt <= 0 && core->started)
            continue;
        core->elapsed += dt;
        if (core->elapsed < core->delay)
            continue;
        // One faulty callback or setter must not stop every other tween this frame.
        if (!InvokeGuarded([&] { core->Goto(core->elapsed - core->delay); },
                           [] { return std::string("Exception in a tween; it is killed: "); })) {
            Kill(*core, true);
            continue;
        }
        if (core->completed)
            Kill(*core, false);
    }
    Compact();
}

void TweenManager::Free(uint32_t slot) {
    Slot& s = m_Slots[slot];
    if (!s.core)
        return;
    std::vector<TweenCore*> children;
    s.core->CollectChildren(children);
    // A nested tween may still stand further on in m_Roots when its sequence is freed; m_Graveyard
    // keeps it readable until Compact has passed it.
    for (TweenCore* child : children)
        Free(child->slot);
    Unindex(*s.core);
    // Destroyed after compaction: a callback's captures may make tweens when destroyed.
    m_Graveyard.push_back(std::move(s.core));
    // Handles to the old tween stop matching here. 0 is skipped on wrap-around because Resolve
    // takes it for no tween.
    if (++s.generation == 0)
        s.generation = 1;
    m_FreeSlots.push_back(slot);
}

void TweenManager::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < m_Roots.size(); ++i) {
        TweenCore* core = m_Roots[i];
        if (core->nested)
            continue;  // now owned (and freed) by its sequence
        if (core->killed) {
            Free(core->slot);
            continue;
        }
        m_Roots[kept++] = core;
    }
    m_Roots.resize(kept);
    // Swapped into a local so that destructors which add tweens meet an empty m_Graveyard and
    // compacted roots; the cores die when dead goes out of scope.
    std::vector<std::unique_ptr<TweenCore>> dead;
    dead.swap(m_Graveyard);
}

// Drops everything without running onKill. The slots become free with a raised generation, so
// handles from before the reset resolve to nullptr, while m_NextSerial and the hooks stay as they
// are.
void TweenManager::Clear() {
    m_Roots.clear();
    m_ByTarget.clear();
    m_FreeSlots.clear();
    for (uint32_t i = 0; i < m_Slots.size(); ++i) {
        Slot& s = m_Slots[i];
        m_Graveyard.push_back(std::move(s.core));
        if (++s.generation == 0)
            s.generation = 1;
        m_FreeSlots.push_back(i);
    }
    std::vector<std::unique_ptr<TweenCore>> dead;
    dead.swap(m_Graveyard);
}

}  // namespace engine::detail
