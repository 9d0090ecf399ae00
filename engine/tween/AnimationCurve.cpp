/*
 * Builds and samples curves of keys joined by cubic Hermite pieces. Evaluate relies on keys in
 * ascending time, which IsValid checks but Evaluate does not.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to this slope the cubic becomes a straight line; (0, 10) to (2, 20)
    // gives 5.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float t) const {
    if (Keys.empty())
        return 0;
    if (t <= Keys.front().Time)
        return Keys.front().Value;
    if (t >= Keys.back().Time)
        return Keys.back().Value;
    // The first key later than t; the checks above ensure that it has a predecessor.
    auto next = std::upper_bound(Keys.begin(), Keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.Time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float dt = b.Time - a.Time;
    if (dt <= 0)
        return b.Value;
    float s = (t - a.Time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt.
    return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

bool AnimationCurve::IsValid(std::string* why) const {
    if (Keys.empty()) {
        if (why)
            *why = "the curve has no keys";
        return false;
    }
    for (size_t i = 1; i < Keys.size(); ++i) {
        // Negated so that NaN times fail too.
        if (!(Keys[i].Time > Keys[i - 1].Time)) {
            if (why)
                *why = "key times must increase (key " + std::to_string(i) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace engine
