/*
 * Builds tweens whose getter and setter read and write one property of a Transform, and hands them
 * to TweenAccess::Start with the duration and the transform as target. The closures keep a raw
 * pointer to the transform, so they depend on that target link to end the tween when the transform
 * goes away. Single-axis moves and scales go through Axis and ScaleAxis, rotations through
 * EulerTween, and paths and punches through tween types of their own.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>

#include "engine/tween/detail/PathTween.h"
#include "engine/tween/detail/PunchTween.h"
#include "engine/tween/detail/TweenAccess.h"
#include "engine/tween/detail/ValueTween.h"

namespace engine {

namespace {

// Signed difference b - a in (-180, 180].
float DeltaAngle(float a, float b) {
    // fmod keeps the sign of the dividend, so d lies strictly between -360 and 360 and one full
    // turn of correction is enough. From 350 to 10, d is -340 and becomes 20; from 10 to 350, it
    // is 340 and becomes -20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180)
        d -= 360;
    // An exact half turn is folded to the positive side, so going from 180 to 0 turns by 180
    // rather than -180.
    if (d <= -180)
        d += 360;
    return d;
}

class EulerTween : public detail::ValueTween<Vector3> {
public:
    using ValueTween::ValueTween;

protected:
    void Startup() override {
        // The base runs first because the new end is measured from m_Start. The end may then leave
        // the usual range: a start of 350 with an end of 10 gives 370, so plain interpolation
        // passes through 360 instead of running back over 340 degrees.
        ValueTween::Startup();
        m_End = m_Start + Vector3(DeltaAngle(m_Start.x, m_End.x), DeltaAngle(m_Start.y, m_End.y),
                                  DeltaAngle(m_Start.z, m_End.z));
    }
};

// Callers that pass lambdas name T explicitly, because T cannot be deduced from a lambda for a
// std::function parameter.
template <class T>
Tween Value(Transform& t, std::function<T()> getter, std::function<void(T)> setter, const T& end,
            float duration) {
    return detail::TweenAccess::Start(
        std::make_unique<detail::ValueTween<T>>(std::move(getter), std::move(setter), end), duration, &t);
}

Tween Axis(Transform& t, bool local, int axis, float end, float duration) {
    Transform* p = &t;
    auto get = [p, local, axis] { return (local ? p->GetLocalPosition() : p->GetPosition())[axis]; };
    auto set = [p, local, axis](float v) {
        // Reads the whole vector again on each write and replaces one component. Tweens on X and Y
        // of the same transform can therefore run together; a vector cached at the start would
        // undo what the other one wrote.
        Vector3 pos = local ? p->GetLocalPosition() : p->GetPosition();
        pos[axis] = v;
        if (local) {
            p->SetLocalPosition(pos);
        } else {
            p->SetPosition(pos);
        }
    };
    return Value<float>(t, get, set, end, duration);
}

Tween ScaleAxis(Transform& t, int axis, float end, float duration) {
    Transform* p = &t;
    return Value<float>(
        t, [p, axis] { return p->GetLocalScale()[axis]; },
        [p, axis](float v) {
            // Fresh read for the same reason as in Axis: the other two scale components keep their
            // current values.
            Vector3 s = p->GetLocalScale();
            s[axis] = v;
            p->SetLocalScale(s);
        },
        end, duration);
}

}  // namespace

Tween DOMove(Transform& t, const Vector3& end, float duration) {
    Transform* p = &t;
    return Value<Vector3>(
        t, [p] { return p->GetPosition(); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration);
}
Tween DOMoveX(Transform& t, float end, float duration) {
    return Axis(t, false, 0, end, duration);
}
Tween DOMoveY(Transform& t, float end, float duration) {
    return Axis(t, false, 1, end, duration);
}
Tween DOMoveZ(Transform& t, float end, float duration) {
    return Axis(t, false, 2, end, duration);
}

Tween DOLocalMove(Transform& t, const Vector3& end, float duration) {
    Transform* p = &t;
    return Value<Vector3>(
        t, [p] { return p->GetLocalPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, end, duration);
}
Tween DOLocalMoveX(Transform& t, float end, float duration) {
    return Axis(t, true, 0, end, duration);
}
Tween DOLocalMoveY(Transform& t, float end, float duration) {
    return Axis(t, true, 1, end, duration);
}
Tween DOLocalMoveZ(Transform& t, float end, float duration) {
    return Axis(t, true, 2, end, duration);
}

Tween DOScale(Transform& t, float end, float duration) {
    // Uses the vector overload with the same value on all three axes, so this tween writes the
    // whole scale, unlike the single-axis versions.
    return DOScale(t, Vector3(end), duration);
}
Tween DOScale(Transform& t, const Vector3& end, float duration) {
    Transform* p = &t;
    return Value<Vector3>(
        t, [p] { return p->GetLocalScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, end, duration);
}
Tween DOScaleX(Transform& t, float end, float duration) {
    return ScaleAxis(t, 0, end, duration);
}
Tween DOScaleY(Transform& t, float end, float duration) {
    return ScaleAxis(t, 1, end, duration);
}
Tween DOScaleZ(Transform& t, float end, float duration) {
    return ScaleAxis(t, 2, end, duration);
}

Tween DORotate(Transform& t, const Vector3& endEuler, float duration) {
    Transform* p = &t;
    // The angles are interpolated as plain numbers and turned into a rotation only in the setter,
    // so an end such as 370 still gives the orientation of 10 degrees.
    return detail::TweenAccess::Start(
        std::make_unique<EulerTween>([p] { return p->GetEulerAngles(); },
                                     [p](Vector3 e) { p->SetRotation(Euler(e)); }, endEuler),
        duration, &t);
}

Tween DOLocalRotate(Transform& t, const Vector3& endEuler, float duration) {
    Transform* p = &t;
    return detail::TweenAccess::Start(
        std::make_unique<EulerTween>([p] { return p->GetLocalEulerAngles(); },
                                     [p](Vector3 e) { p->SetLocalRotation(Euler(e)); }, endEuler),
        duration, &t);
}

Tween DOPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type, int resolution) {
    Transform* p = &t;
    // The waypoints do not include the current position; PathTween reads it through the getter and
    // puts it in front when the tween starts.
    return detail::TweenAccess::Start(
        std::make_unique<detail::PathTween>([p] { return p->GetPosition(); },
                                            [p](Vector3 v) { p->SetPosition(v); }, std::move(waypoints), type,
                                            resolution),
        duration, &t);
}

// The punch is an offset, not a target: a punch of 0.2 on a scale of 1 first swings to 1.2 and
// ends back at 1. Every update writes the start value plus an offset, so another tween writing the
// same scale at the same time does not blend with it.
Tween DOPunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return detail::TweenAccess::Start(
        std::make_unique<detail::PunchTween>([p] { return p->GetLocalScale(); },
                                             [p](Vector3 v) { p->SetLocalScale(v); }, punch, vibrato,
                                             elasticity),
        duration, &t);
}

Tween DOPunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    // Works in local space, so the remembered start value is relative to the parent and a parent
    // that moves during the punch carries the object along.
    return detail::TweenAccess::Start(
        std::make_unique<detail::PunchTween>([p] { return p->GetLocalPosition(); },
                                             [p](Vector3 v) { p->SetLocalPosition(v); }, punch, vibrato,
                                             elasticity),
        duration, &t);
}

}  // namespace engine
