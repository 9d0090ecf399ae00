// Tap, double-tap and touch-start gestures of the primary pointer, as events that owners subscribe
// to and unsubscribe from; a destroyed owner's subscriptions are dropped.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

enum class GestureType { TouchStart, SimpleTap, DoubleTap };

struct Gesture {
    GestureType type = GestureType::SimpleTap;
    Vector2 position{0.0f};       // pixels, origin bottom-left
    Vector2 startPosition{0.0f};  // where the press began
    /// Seconds (real time) the pointer was held; 0 for TouchStart.
    float actionTime = 0.0f;
    /// The finger of a touch, -1 for the mouse.
    int fingerId = -1;
};

class Gestures {
public:
    using Handler = std::function<void(const Gesture&)>;

    /// A press shorter than this, moving less than the tap distance, is a tap (seconds, real time).
    static constexpr float kTapMaxDuration = 0.3f;
    /// Pixels at 96 dpi (scaled with Screen::GetDpi()).
    static constexpr float kTapMaxDistance = 16.0f;
    /// A second tap this soon after the first, near it, is also a double tap (seconds, real time).
    static constexpr float kDoubleTapInterval = 0.35f;
    static constexpr float kDoubleTapMaxDistance = 40.0f;

    /// Calls handler for every gesture of the type until the owner unsubscribes or is destroyed.
    /// Every tap raises SimpleTap; the second of two quick taps raises DoubleTap as well.
    static void Subscribe(GestureType type, Ref<Object> owner, Handler handler);
    /// Drops the owner's subscriptions to the type.
    static void Unsubscribe(GestureType type, const Object* owner);
    /// Drops all of the owner's subscriptions.
    static void UnsubscribeAll(const Object* owner);
    static int GetSubscriptionCount(GestureType type);
};

}  // namespace engine
