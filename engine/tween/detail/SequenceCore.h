// The timeline behind a Sequence: tweens and callbacks at start times, driven by one playhead.
#pragma once

#include <functional>
#include <vector>

#include "engine/tween/detail/TweenCore.h"

namespace engine::detail {

class SequenceCore : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    /// Adopts a fresh tween at start seconds; false (logged) when it cannot be placed.
    bool Place(double start, TweenCore* tween);
    void PlaceCallback(double at, std::function<void()> callback);
    void Extend(double seconds) {
        if (!started && seconds > 0)
            duration += seconds;
    }
    double LastStart() const { return m_LastStart; }

    void Rewind() override;
    void CollectChildren(std::vector<TweenCore*>& out) const override;

protected:
    void Apply(float eased, int loop) override;

private:
    struct Item {
        double start = 0;
        TweenCore* tween = nullptr;  // null for a callback
        std::function<void()> callback;
    };

    void MoveTo(double at);
    void RewindChildren();

    std::vector<Item> m_Items;
    double m_LastStart = 0;
    double m_Playhead = -1;  // below 0: nothing played yet in this loop
    int m_Loop = -1;
};

}  // namespace engine::detail
