// Owns every tween, hands out handles and advances the running ones in the frame's tween phase.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/tween/detail/TweenCore.h"

namespace engine::detail {

class TweenManager {
public:
    static TweenManager& Get();

    /// Takes a new tween; it first advances in the frame after this one (or the next frame, when
    /// made between frames).
    /// The tweens' frame hook, once (the first tween installs it too).
    void InstallHooks();
    TweenCore* Add(std::unique_ptr<TweenCore> core);
    TweenCore* Resolve(uint32_t slot, uint32_t generation) const;
    uint32_t GenerationOf(const TweenCore& core) const { return m_Slots[core.slot].generation; }

    /// Marks the tween dead (and its nested tweens); runs OnKill unless silent. Memory is
    /// reclaimed at the end of the next tween phase.
    void Kill(TweenCore& core, bool silent);
    /// Completes a running root tween and kills it.
    void Complete(TweenCore& core);
    /// Links the tween to target (nullptr: none), as Tween::SetTarget does.
    void SetTarget(TweenCore& core, Object* target);
    int KillByTarget(const Object* target, bool complete);
    int CompleteByTarget(const Object* target);
    int ActiveCount() const;

    void Advance();
    void Clear();

private:
    struct Slot {
        std::unique_ptr<TweenCore> core;
        uint32_t generation = 1;
    };

    void Free(uint32_t slot);
    void Compact();
    void Index(TweenCore& core);
    void Unindex(TweenCore& core);
    // Runs act on each running root tween of target made before the call that pick accepts, in
    // the order of the roots, deciding on each only when its turn comes (a callback of an earlier
    // one may end it, or make or re-target others); returns how many.
    template <class Pick, class Act>
    int ForEachOfTarget(const Object* target, Pick pick, Act act);

    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_FreeSlots;
    std::vector<TweenCore*> m_Roots;
    // The tweens linked to each target, so killing an object's tweens (as every pooled object
    // going to sleep does) looks at its own and not at every tween running.
    std::unordered_map<const Object*, std::vector<TweenCore*>> m_ByTarget;
    uint64_t m_NextSerial = 1;
    std::vector<std::unique_ptr<TweenCore>> m_Graveyard;
    bool m_HooksInstalled = false;
};

}  // namespace engine::detail
