// Sequence: tweens and callbacks laid out on one timeline and played as one tween (its loops,
// delay, pause, kill and complete apply to the whole). Tweens placed in a sequence are driven by
// it and cannot be controlled on their own; their own delay is part of their slot.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    /// An empty sequence; it starts playing next frame.
    static Sequence Create();

    /// Places the tween at the current end of the sequence.
    Sequence& Append(Tween tween);
    /// Places the tween where the last appended (or joined) one starts.
    Sequence& Join(Tween tween);
    /// Places the tween at atTime seconds from the start of the sequence.
    Sequence& Insert(float atTime, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);
};

}  // namespace engine
