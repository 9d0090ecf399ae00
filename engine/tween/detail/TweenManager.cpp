#include "engine/tween/detail/TweenManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/InvokeGuarded.h"
#include "engine/core/Time.h"

namespace engine::detail {

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

void TweenManager::InstallHooks() {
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
    raw->createdFrame = Time::GetFrameCount();
    m_Slots[slot].core = std::move(core);
    m_Roots.push_back(raw);
    return raw;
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
    core.Goto(core.FullDuration());
    Kill(core, false);
}

int TweenManager::KillByTarget(const Object* target, bool complete) {
    if (target == nullptr)
        return 0;
    int count = 0;
    // Tweens made by the callbacks of these kills are not part of this call.
    const size_t n = m_Roots.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* core = m_Roots[i];
        if (core->killed || core->completed || core->nested || !core->hasTarget ||
            core->target.Get() != target)
            continue;
        ++count;
        if (complete && core->loops >= 0) {
            Complete(*core);
        } else {
            Kill(*core, false);
        }
    }
    return count;
}

int TweenManager::CompleteByTarget(const Object* target) {
    if (target == nullptr)
        return 0;
    int count = 0;
    const size_t n = m_Roots.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* core = m_Roots[i];
        if (core->killed || core->completed || core->nested || core->loops < 0 || !core->hasTarget ||
            core->target.Get() != target) {
            continue;
        }
        ++count;
        Complete(*core);
    }
    return count;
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
    for (size_t i = 0; i < n; ++i) {
        TweenCore* core = m_Roots[i];
        if (core->killed || core->nested || !core->playing || core->createdFrame == frame)
            continue;
        if (core->TargetDead()) {
            Kill(*core, true);
            continue;
        }
        const double dt = core->unscaled ? unscaled : scaled;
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
    for (TweenCore* child : children)
        Free(child->slot);
    // Destroyed after compaction: a callback's captures may make tweens when destroyed.
    m_Graveyard.push_back(std::move(s.core));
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
    std::vector<std::unique_ptr<TweenCore>> dead;
    dead.swap(m_Graveyard);
}

void TweenManager::Clear() {
    m_Roots.clear();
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
