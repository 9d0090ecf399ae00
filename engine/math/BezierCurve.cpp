#include "engine/math/BezierCurve.h"

namespace engine {

namespace {

Vector3 Casteljau(Vector3* work, size_t count, float t) {
    // Each pass replaces point i by the mix of i and i+1 and is one point shorter.
    for (size_t n = count - 1; n > 0; --n) {
        for (size_t i = 0; i < n; ++i)
            work[i] += (work[i + 1] - work[i]) * t;
    }
    return work[0];
}

}  // namespace

Vector3 BezierCurve::Evaluate(float t) const {
    const size_t count = m_Points.size();
    if (count == 0)
        return Vector3(0.0f);
    if (count <= static_cast<size_t>(kInlinePoints)) {
        Vector3 work[kInlinePoints];
        for (size_t i = 0; i < count; ++i)
            work[i] = m_Points[i];
        return Casteljau(work, count, t);
    }
    std::vector<Vector3> work(m_Points);
    return Casteljau(work.data(), count, t);
}

}  // namespace engine
