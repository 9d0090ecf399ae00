// Owns every tween, hands out handles and advances the running ones in the frame's tween phase.
#pragma once

#include <cstdint>
#include <memory>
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

    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_FreeSlots;
    std::vector<TweenCore*> m_Roots;
    std::vector<std::unique_ptr<TweenCore>> m_Graveyard;
    bool m_HooksInstalled = false;
};

}  // namespace engine::detail
