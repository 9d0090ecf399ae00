/*
 * Turns a component's settings into a running tween on a transform property or a bound float.
 * Restart replaces the current tween with one whose setter passes values to Set, which routes them
 * by property name. The setter captures this component's raw pointer, so OnDisable and OnDestroy
 * kill the tween.
 */
#include "engine/anim/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Transform& TweenAnimation::TargetTransform() const {
    Transform* t = m_Target.Get();
    return t != nullptr ? *t : GetTransform();
}

void TweenAnimation::Set(const Vector3& value) {
    if (m_Property == "float") {
        m_FloatValue = value.x;
        if (m_FloatSetter)
            m_FloatSetter(value.x);
        return;
    }
    Transform& t = TargetTransform();
    if (m_Property == "localPosition") {
        t.SetLocalPosition(value);
    } else if (m_Property == "localRotation") {
        t.SetLocalRotation(Euler(value));
    } else if (m_Property == "localScale") {
        t.SetLocalScale(value);
    }
}

void TweenAnimation::Restart() {
    // Leaves one tween at a time, as two would fight over the same value. A bad property name
    // therefore ends with nothing running.
    m_Tween.Kill();
    const std::string who = "TweenAnimation on '" + GetGameObject().GetName() + "': ";
    if (m_Property != "float" && m_Property != "localPosition" && m_Property != "localRotation" &&
        m_Property != "localScale") {
        Log::Error(who + "unknown property '" + m_Property + "'");
        return;
    }
    LoopType loopType = LoopType::Restart;
    if (m_LoopType == "Yoyo") {
        loopType = LoopType::Yoyo;
    } else if (m_LoopType == "Incremental") {
        loopType = LoopType::Incremental;
    } else if (m_LoopType != "Restart") {
        Log::Error(who + "unknown loop type '" + m_LoopType + "'; restarting instead");
    }

    // Applied now, so the start value already shows during Delay.
    Set(m_From);
    Vector3 current = m_From;
    // The tween owns the running value so Incremental loops and Pause keep their place.
    auto value = std::make_shared<Vector3>(current);
    m_Tween = Tween::To([value] { return *value; },
                        [this, value](Vector3 v) {
                            *value = v;
                            Set(v);
                        },
                        m_To, m_Duration)
                  .SetLoops(m_Loops, loopType)
                  .SetDelay(m_Delay)
                  .SetUpdate(m_Unscaled)
                  .SetTarget(m_Property == "float" ? static_cast<Object*>(this) : &TargetTransform());
    if (m_Ease == "Curve") {
        m_Tween.SetEase(m_Curve);
    } else {
        Ease ease = Ease::OutQuad;
        if (!Easing::Parse(m_Ease, ease))
            Log::Error(who + "unknown ease '" + m_Ease + "'; using OutQuad");
        m_Tween.SetEase(ease);
    }
}

void TweenAnimation::Play() {
    if (m_Tween.IsActive()) {
        m_Tween.Play();
    } else {
        Restart();
    }
}

void TweenAnimation::Pause() {
    m_Tween.Pause();
}

void TweenAnimation::Kill() {
    m_Tween.Kill();
}

// OnDisable killed the tween, so enabling again begins from m_From instead of resuming.
void TweenAnimation::OnEnable() {
    if (m_AutoPlay)
        Restart();
}

void TweenAnimation::OnDisable() {
    Kill();
}

}  // namespace engine
