// The state and time logic shared by every kind of tween; the handles in Tween.h point at these.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    double duration = 0;
    double delay = 0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::shared_ptr<const AnimationCurve> curve;
    bool unscaled = false;
    bool hasTarget = false;
    Ref<Object> target;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // State.
    uint32_t slot = 0;
    uint64_t serial = 0;                   // order of making: the order of the manager's roots
    const Object* indexedUnder = nullptr;  // the target it is listed under in the manager
    int createdFrame = 0;
    double elapsed = 0;   // roots: seconds since the tween was made, delay included
    double position = 0;  // seconds into the loops at the last Goto
    int completedLoops = 0;
    bool playing = true;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool nested = false;  // owned by a sequence, which drives it

    double FullDuration() const;
    /// Delay plus all loops; what the tween occupies inside a sequence.
    double SpanInSequence() const { return delay + FullDuration(); }
    bool TargetDead() const { return hasTarget && !target; }

    /// Places the tween at position seconds into its loops (delay excluded): starts it on first
    /// use, writes the value, runs OnUpdate and, on reaching the end, OnComplete once.
    void Goto(double position);
    /// Places a sequenced tween at local seconds from its slot in the sequence (delay included).
    void GotoInSequence(double local);
    /// Back to the start value without completing; used by Restart and by looping sequences.
    virtual void Rewind();
    /// The tweens a sequence owns.
    virtual void CollectChildren(std::vector<TweenCore*>&) const {}

protected:
    /// Reads the start values; runs once, when the tween starts.
    virtual void Startup() {}
    /// Writes the value for eased progress (0 start, 1 end) in the given loop (counted from 0).
    virtual void Apply(float eased, int loop) = 0;

private:
    float EaseAt(float t) const;
};

}  // namespace engine::detail
