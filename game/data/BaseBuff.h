// A timed effect on the buff manager's clock, with start, per-step and end callbacks.
#pragma once

#include <functional>
#include <string>

namespace game {

class BaseBuff {
public:
    BaseBuff(std::string name, float d, std::function<void()> startCB = {},
             std::function<void(float)> updataCB = {}, std::function<void()> endCB = {});
    virtual ~BaseBuff() = default;

    std::string Name;
    /// Seconds of manager time; -1 means without end.
    float duration = 0;
    /// Manager time when the buff was added.
    float startTime = 0;
    /// When true, a buff of a type already active is added beside it instead of extending it.
    bool canOverlying = false;
    std::function<void()> StartCB;
    /// Called every manager step with the time left (-1 for a buff without end).
    std::function<void(float)> UpdataCB;
    std::function<void()> EndCB;
    /// Carried for features that want it; the manager does not read it.
    bool unTimeScaled = false;

    virtual void Begin();
    virtual void Tick(float time);
    /// Called on the active buff when another of its type extended it.
    virtual void DurationAdd();
    virtual void End();
};

}  // namespace game
