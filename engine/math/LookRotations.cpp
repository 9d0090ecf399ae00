// The general LookRotation picks the largest of four diagonal sums by branches, which keeps it to
// one bone at a time; here every candidate is weighed by a 0/1 mask instead (multiplying by 0 or 1
// and adding zeros is exact, so the result is the same choice), four or eight bones at a time
// where the hardware has the vectors. Every width runs the same operations in the same order, and
// the processor's own square-root estimate, so they agree to the bit on one machine.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/math/Math.h"
#include "engine/math/detail/LookRotationsWidth.h"

#if defined(__SSE__)
#include <immintrin.h>
#endif

// Eight lanes need AVX, beyond the baseline the game is built for: compiled for it apart, and used
// only where the processor says it has it.
#if defined(__SSE__) && defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define POLYPOD_EIGHT_LANES 1
#endif

namespace engine {

namespace {

static_assert(sizeof(Quaternion) == 16 && offsetof(Quaternion, x) == 0 && offsetof(Quaternion, w) == 12,
              "quaternions are stored x, y, z, w");

#if defined(__SSE__)
namespace four {
// GCC and Clang give the vector types the arithmetic operators.
using F = __m128;
inline F Splat(float v) {
    return _mm_set1_ps(v);
}
inline F Less(F a, F b) {
    return _mm_and_ps(_mm_cmplt_ps(a, b), Splat(1.0f));
}
inline F Max(F a, F b) {
    return _mm_max_ps(a, b);
}
inline F RSqrt(F x) {
    const F e = _mm_rsqrt_ps(x);
    return e * (Splat(1.5f) - Splat(0.5f) * x * e * e);
}
#include "engine/math/detail/LookRotationLanes.inc"

// Stores rows 0..lanes-1 of the four lanes as quaternions.
inline void Store(const Lanes& q, Quaternion* out, size_t lanes) {
    F r0 = q.x, r1 = q.y, r2 = q.z, r3 = q.w;
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    const F rows[4] = {r0, r1, r2, r3};
    for (size_t k = 0; k < lanes; ++k)
        _mm_storeu_ps(&out[k].x, rows[k]);
}

void Run(const Vector3* forwards, Quaternion* out, size_t count) {
    const Vector3 pad = Vec3::Forward();  // a short last group is padded, its real lanes kept
    for (size_t i = 0; i < count; i += 4) {
        const size_t lanes = std::min<size_t>(4, count - i);
        const Vector3& f0 = forwards[i];
        const Vector3& f1 = lanes > 1 ? forwards[i + 1] : pad;
        const Vector3& f2 = lanes > 2 ? forwards[i + 2] : pad;
        const Vector3& f3 = lanes > 3 ? forwards[i + 3] : pad;
        Store(LookRotationLanes(_mm_setr_ps(f0.x, f1.x, f2.x, f3.x), _mm_setr_ps(f0.y, f1.y, f2.y, f3.y),
                                _mm_setr_ps(f0.z, f1.z, f2.z, f3.z)),
              out + i, lanes);
    }
}
}  // namespace four
#else
namespace one {
using F = float;
inline F Splat(float v) {
    return v;
}
inline F Less(F a, F b) {
    return static_cast<float>(a < b);
}
inline F Max(F a, F b) {
    return a > b ? a : b;
}
inline F RSqrt(F x) {
    return 1.0f / std::sqrt(x);
}
#include "engine/math/detail/LookRotationLanes.inc"
}  // namespace one
#endif

#if defined(POLYPOD_EIGHT_LANES)
#pragma GCC push_options
#pragma GCC target("avx")
namespace eight {
using F = __m256;
inline F Splat(float v) {
    return _mm256_set1_ps(v);
}
inline F Less(F a, F b) {
    return _mm256_and_ps(_mm256_cmp_ps(a, b, _CMP_LT_OS), Splat(1.0f));  // as _mm_cmplt_ps
}
inline F Max(F a, F b) {
    return _mm256_max_ps(a, b);
}
inline F RSqrt(F x) {
    const F e = _mm256_rsqrt_ps(x);
    return e * (Splat(1.5f) - Splat(0.5f) * x * e * e);
}
#include "engine/math/detail/LookRotationLanes.inc"

void Run(const Vector3* forwards, Quaternion* out, size_t count) {
    const Vector3 pad = Vec3::Forward();
    size_t i = 0;
    for (; i + 4 < count; i += 8) {
        const size_t lanes = std::min<size_t>(8, count - i);
        const Vector3* f[8];
        for (size_t k = 0; k < 8; ++k)
            f[k] = k < lanes ? &forwards[i + k] : &pad;
        const Lanes q = LookRotationLanes(
            _mm256_setr_ps(f[0]->x, f[1]->x, f[2]->x, f[3]->x, f[4]->x, f[5]->x, f[6]->x, f[7]->x),
            _mm256_setr_ps(f[0]->y, f[1]->y, f[2]->y, f[3]->y, f[4]->y, f[5]->y, f[6]->y, f[7]->y),
            _mm256_setr_ps(f[0]->z, f[1]->z, f[2]->z, f[3]->z, f[4]->z, f[5]->z, f[6]->z, f[7]->z));
        // Each half is four lanes, stored as the four-wide code stores them.
        const auto half = [&q](int h) {
            const auto pick = [h](F v) {
                return h == 0 ? _mm256_castps256_ps128(v) : _mm256_extractf128_ps(v, 1);
            };
            return four::Lanes{pick(q.w), pick(q.x), pick(q.y), pick(q.z)};
        };
        four::Store(half(0), out + i, std::min<size_t>(4, lanes));
        if (lanes > 4)
            four::Store(half(1), out + i + 4, lanes - 4);
    }
    if (i < count)  // four or fewer left: four lanes are enough
        four::Run(forwards + i, out + i, count - i);
}
}  // namespace eight
#pragma GCC pop_options

bool HasEightLanes() {
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#endif

}  // namespace

namespace detail {

void LookRotationsFourWide(const Vector3* forwards, Quaternion* out, size_t count) {
#if defined(__SSE__)
    four::Run(forwards, out, count);
#else
    for (size_t i = 0; i < count; ++i) {
        const one::Lanes q = one::LookRotationLanes(forwards[i].x, forwards[i].y, forwards[i].z);
        out[i] = Quaternion(q.w, q.x, q.y, q.z);
    }
#endif
}

bool LookRotationsEightWide(const Vector3* forwards, Quaternion* out, size_t count) {
#if defined(POLYPOD_EIGHT_LANES)
    if (!HasEightLanes())
        return false;
    eight::Run(forwards, out, count);
    return true;
#else
    (void)forwards;
    (void)out;
    (void)count;
    return false;
#endif
}

}  // namespace detail

void LookRotations(const Vector3* forwards, Quaternion* out, size_t count) {
    if (count > 4 && detail::LookRotationsEightWide(forwards, out, count))
        return;
    detail::LookRotationsFourWide(forwards, out, count);
}

}  // namespace engine
