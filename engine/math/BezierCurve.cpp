#include "engine/math/BezierCurve.h"

namespace engine {

namespace {

// Each pass replaces point i by the mix of i and i+1 and is one point shorter.
Vector3 Casteljau(Vector3* work, size_t count, float t) {
    for (size_t n = count - 1; n > 0; --n) {
        for (size_t i = 0; i < n; ++i)
            work[i] += (work[i + 1] - work[i]) * t;
    }
    return work[0];
}

// The same passes written out for the common small curves, so the points stay in registers
// (a stack array of 12-byte vectors does not, which costs several times as much).
Vector3 Casteljau3(const Vector3* p, float t) {
    Vector3 a = p[0], b = p[1], c = p[2];
    a += (b - a) * t;
    b += (c - b) * t;
    return a + (b - a) * t;
}

Vector3 Casteljau4(const Vector3* p, float t) {
    Vector3 a = p[0], b = p[1], c = p[2], d = p[3];
    a += (b - a) * t;
    b += (c - b) * t;
    c += (d - c) * t;
    a += (b - a) * t;
    b += (c - b) * t;
    return a + (b - a) * t;
}

Vector3 Casteljau5(const Vector3* p, float t) {
    Vector3 a = p[0], b = p[1], c = p[2], d = p[3], e = p[4];
    a += (b - a) * t;
    b += (c - b) * t;
    c += (d - c) * t;
    d += (e - d) * t;
    a += (b - a) * t;
    b += (c - b) * t;
    c += (d - c) * t;
    a += (b - a) * t;
    b += (c - b) * t;
    return a + (b - a) * t;
}

}  // namespace

Vector3 BezierCurve::Evaluate(float t) const {
    const size_t count = m_Points.size();
    const Vector3* p = m_Points.data();
    switch (count) {
        case 0:
            return Vector3(0.0f);
        case 1:
            return p[0];
        case 2:
            return p[0] + (p[1] - p[0]) * t;
        case 3:
            return Casteljau3(p, t);
        case 4:
            return Casteljau4(p, t);
        case 5:
            return Casteljau5(p, t);
        default:
            break;
    }
    if (count <= static_cast<size_t>(kInlinePoints)) {
        Vector3 work[kInlinePoints];
        for (size_t i = 0; i < count; ++i)
            work[i] = p[i];
        return Casteljau(work, count, t);
    }
    std::vector<Vector3> work(m_Points);
    return Casteljau(work.data(), count, t);
}

}  // namespace engine
