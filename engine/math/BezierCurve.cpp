/*
 * Evaluates Bezier curves by mixing neighbouring control points until one is left. Evaluate uses a
 * written-out version for three to five points and a loop over a scratch copy for larger counts,
 * so the stored points stay as they are. EvaluateSteps samples at multiples of a step and, with
 * SSE, takes a five-point curve four samples at a time.
 */
#include "engine/math/BezierCurve.h"

#include <algorithm>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

namespace {

// Each pass replaces point i by the mix of i and i+1 and is one point shorter.
Vector3 Casteljau(Vector3* work, size_t count, float t) {
    // count must be at least 1, since 0 - 1 would wrap to a huge size_t; Evaluate returns early
    // for an empty curve.
    for (size_t n = count - 1; n > 0; --n) {
        // Rising order matters: work[i + 1] must still hold the previous pass's point when work[i]
        // is mixed.
        for (size_t i = 0; i < n; ++i)
            work[i] += (work[i + 1] - work[i]) * t;
    }
    return work[0];
}

// The same passes written out for the common small curves, so the points stay in registers
// (a stack array of 12-byte vectors does not, which costs several times as much).
Vector3 Casteljau3(const Vector3* p, float t) {
    // For x values 0, 10, 40 at t = 0.5, a becomes 5 and b 25, and the last mix gives 15.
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
    // EvaluateSteps repeats these ten mixes in its SSE lambda; change both together or the two
    // paths stop agreeing to the bit.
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
    // Casteljau overwrites its input, so it gets a copy: on the stack up to kInlinePoints, on the
    // heap beyond that.
    if (count <= static_cast<size_t>(kInlinePoints)) {
        Vector3 work[kInlinePoints];
        for (size_t i = 0; i < count; ++i)
            work[i] = p[i];
        return Casteljau(work, count, t);
    }
    std::vector<Vector3> work(m_Points);
    return Casteljau(work.data(), count, t);
}

void BezierCurve::EvaluateSteps(float step, size_t n, Vector3* out) const {
#if defined(__SSE__)
    if (m_Points.size() == 5) {
        // Casteljau5 with one curve point per lane: the same operations in the same order.
        using F4 = __m128;
        const Vector3* p = m_Points.data();
        F4 px[5], py[5], pz[5];
        for (int k = 0; k < 5; ++k) {
            px[k] = _mm_set1_ps(p[k].x);
            py[k] = _mm_set1_ps(p[k].y);
            pz[k] = _mm_set1_ps(p[k].z);
        }
        const F4 s = _mm_set1_ps(step);
        auto mix = [](const F4(&c)[5], F4 t) {
            F4 a = c[0], b = c[1], d = c[2], e = c[3], f = c[4];
            a = a + (b - a) * t;
            b = b + (d - b) * t;
            d = d + (e - d) * t;
            e = e + (f - e) * t;
            a = a + (b - a) * t;
            b = b + (d - b) * t;
            d = d + (e - d) * t;
            a = a + (b - a) * t;
            b = b + (d - b) * t;
            return a + (b - a) * t;
        };
        for (size_t i = 0; i < n; i += 4) {
            const float base = static_cast<float>(i);
            // Each t is step times its index, not a running sum, so rounding does not build up and
            // matches the scalar loop.
            const F4 t = s * _mm_setr_ps(base, base + 1.0f, base + 2.0f, base + 3.0f);
            alignas(16) float x[4], y[4], z[4];
            _mm_store_ps(x, mix(px, t));
            _mm_store_ps(y, mix(py, t));
            _mm_store_ps(z, mix(pz, t));
            // With n = 6 the second group computes four points but stores two, so out needs room
            // for just n.
            const size_t lanes = std::min<size_t>(4, n - i);
            for (size_t k = 0; k < lanes; ++k)
                out[i + k] = Vector3(x[k], y[k], z[k]);
        }
        return;
    }
#endif
    for (size_t i = 0; i < n; ++i)
        out[i] = Evaluate(step * static_cast<float>(i));
}

}  // namespace engine
