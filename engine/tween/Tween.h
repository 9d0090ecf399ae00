// Tween: a weak handle to a running tween, and the makers of value tweens. A tween animates a
// value from its current value (read when the tween starts, after its delay) to an end over a
// duration; tweens advance once a frame after routines, in scaled time unless set unscaled.
// A handle stays safe after its tween ended: every call on a finished tween is a no-op.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

namespace engine {

namespace detail {
class TweenCore;
struct TweenAccess;
}  // namespace detail

enum class LoopType {
    Restart,      // every loop runs from the start to the end
    Yoyo,         // every other loop runs back from the end to the start
    Incremental,  // every loop continues from where the previous one ended
};

class Tween {
public:
    Tween() = default;

    /// Tweens a value read through getter and written through setter to end over duration
    /// seconds. The start value is read when the tween starts.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& end,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& end,
                    float duration);

    // Settings. Each returns this handle for chaining; on a finished tween they do nothing.
    /// The default ease is OutQuad (Linear for sequences and punches).
    Tween& SetEase(Ease ease);
    /// A custom easing: the curve maps progress 0..1 to eased progress; an invalid curve is logged
    /// and the tween eases linearly.
    Tween& SetEase(const AnimationCurve& curve);
    /// count -1 loops for ever; 0 is taken as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Seconds before the tween starts (and reads its start value).
    Tween& SetDelay(float seconds);
    /// Unscaled tweens ignore the time scale (they run while the game is paused).
    Tween& SetUpdate(bool unscaled);
    /// Links the tween to an object: KillTweens / CompleteTweens find it by that object, and the
    /// tween is killed silently (no callbacks) once the object is gone.
    Tween& SetTarget(Object* target);
    Tween& OnStart(std::function<void()> callback);
    /// After every change of the value, including the jump of Complete.
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    /// When the tween is killed, including after it completed (not when its target died).
    Tween& OnKill(std::function<void()> callback);

    // Control. Tweens inside a sequence are controlled through the sequence.
    /// Stops the tween where it is; with complete, first jumps it to its end (running OnComplete).
    void Kill(bool complete = false);
    /// Jumps to the end, runs OnUpdate and OnComplete once, and ends the tween. No effect on a
    /// tween that loops for ever.
    void Complete();
    void Pause();
    void Play();
    /// Back to the start value (and the start of the delay) and playing.
    void Restart();

    /// Not yet killed or completed.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    /// Seconds of one loop.
    float GetDuration() const;
    /// Seconds played since the delay ended, over all loops.
    float GetElapsed() const;
    int GetCompletedLoops() const;

    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Tween&, const Tween&) = default;

    /// Tweens not yet finished, sequences counting as one.
    static int ActiveCount();
    /// Installs the tweens' frame work (idempotent; the first tween does it otherwise).
    static void Install();

protected:
    friend class Sequence;
    friend struct detail::TweenAccess;
    explicit Tween(detail::TweenCore* core);
    detail::TweenCore* Core() const;

    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;  // 0: no tween
};

/// Kills every running tween whose target is the object (optionally completing each first);
/// returns how many. Tweens started by those kills' callbacks are left alone.
int KillTweens(const Object* target, bool complete = false);
inline int KillTweens(const Object& target, bool complete = false) {
    return KillTweens(&target, complete);
}
/// Completes every running tween whose target is the object; returns how many.
int CompleteTweens(const Object* target);
inline int CompleteTweens(const Object& target) {
    return CompleteTweens(&target);
}

}  // namespace engine
