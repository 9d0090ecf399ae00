// TweenAnimation: a tween set up in content and played whenever the component is enabled (a
// swinging pointer, a pulsing icon). It animates a local property of its target transform, or a
// float that other code binds to.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenAnimation : public Behaviour {
    POLYPOD_COMPONENT(TweenAnimation)
public:
    /// Starts over from From (after Delay).
    void Restart();
    /// Resumes a paused tween, or starts over when none is running.
    void Play();
    void Pause();
    /// Stops where it is.
    void Kill();
    bool IsPlaying() const { return m_Tween.IsPlaying(); }
    Tween GetTween() const { return m_Tween; }

    /// For Property "float": where the value goes, and the value it has now.
    void BindFloat(std::function<void(float)> setter) { m_FloatSetter = std::move(setter); }
    float GetFloatValue() const { return m_FloatValue; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Kill(); }

    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Target", m_Target);
        v("Property", m_Property);
        v("From", m_From);
        v("To", m_To);
        v("Duration", m_Duration);
        v("Ease", m_Ease);
        v("Curve", m_Curve);
        v("Loops", m_Loops);
        v("LoopType", m_LoopType);
        v("Delay", m_Delay);
        v("Unscaled", m_Unscaled);
        v("AutoPlay", m_AutoPlay);
    }

private:
    Transform& TargetTransform() const;
    void Set(const Vector3& value);

    /// The transform to animate; its own when empty.
    Ref<Transform> m_Target;
    /// "localPosition", "localRotation" (Euler degrees, taken literally so 0 -> 360 spins),
    /// "localScale" or "float" (From.x -> To.x).
    std::string m_Property = "localPosition";
    Vector3 m_From{0.0f};
    Vector3 m_To{0.0f};
    float m_Duration = 1;
    /// An ease name ("OutQuad", "Linear", ...) or "Curve" to use Curve.
    std::string m_Ease = "OutQuad";
    AnimationCurve m_Curve;
    /// -1 for ever.
    int m_Loops = 1;
    /// "Restart", "Yoyo" or "Incremental".
    std::string m_LoopType = "Restart";
    float m_Delay = 0;
    bool m_Unscaled = false;
    bool m_AutoPlay = true;

    Tween m_Tween;
    float m_FloatValue = 0;
    std::function<void(float)> m_FloatSetter;
};

}  // namespace engine
