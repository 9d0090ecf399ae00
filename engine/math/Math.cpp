/*
 * Implements the engine's scalar, colour, vector and quaternion helpers on top of glm, with no
 * state kept between calls. Angles go in and out in degrees and become radians only around the
 * trigonometric calls. Euler and ToEuler must agree on one axis order, and LookRotation builds an
 * orthonormal basis before turning it into a quaternion. Many degenerate inputs, such as a
 * near-zero direction, get a fixed fallback in place of a division by almost zero.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 1/sqrt(x) to full float precision: the hardware estimate refined by one Newton step is several
// times quicker than a square root followed by a division, and LookRotation needs three a bone.
float InvSqrt(float x) {
#if defined(__SSE__)
    // x must be above zero: for 0 the estimate is infinite and the refinement would multiply 0 by
    // infinity, giving NaN. LookRotation filters out tiny lengths before calling.
    float estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    return estimate * (1.5f - 0.5f * x * estimate * estimate);
#else
    return 1.0f / std::sqrt(x);
#endif
}

}  // namespace

bool ParseHtmlColor(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#')
        return false;
    const char* hex = text + 1;
    size_t n = std::strlen(hex);
    int digits[8];
    // Reading stops at eight digits to stay inside the array; longer text is then turned down by
    // the length checks below.
    for (size_t i = 0; i < n && i < 8; ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0)
            return false;
    }
    // Joins the digits at i and i + 1 into one channel: FF is 15 * 16 + 15 = 255, which gives 1.
    auto byte = [&](int i) { return (digits[i] * 16 + digits[i + 1]) / 255.0f; };
    if (n == 3) {
        // Multiplying by 17 doubles the digit, so A (10) becomes 170, the same as AA.
        out = {digits[0] * 17 / 255.0f, digits[1] * 17 / 255.0f, digits[2] * 17 / 255.0f, 1};
    } else if (n == 6) {
        out = {byte(0), byte(2), byte(4), 1};
    } else if (n == 8) {
        out = {byte(0), byte(2), byte(4), byte(6)};
    } else {
        return false;
    }
    return true;
}

float Clamp(float value, float min, float max) {
    // If min is greater than max, the result is max, because the upper bound is applied last.
    return std::min(std::max(value, min), max);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
int Clamp(int value, int min, int max) {
    return std::min(std::max(value, min), max);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero, so they give 0 whatever the value.
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself within the last step prevents overshoot and lets callers compare for
    // arrival exactly.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test still matters when maxDistance is negative: the first test then fails and the
    // division below would be by zero.
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + delta / distance * maxDistance;
}

float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0)
        wrapped += 360.0f;
    // fmod of a tiny negative number plus 360 rounds to 360 itself; adding zero turns -0 into 0.
    return wrapped >= 360.0f ? 0.0f : wrapped + 0.0f;
}

float LerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
    // -20. The result is not wrapped: halfway from 350 to 10 is 360.
    float delta = WrapDegrees(b - a);
    if (delta > 180.0f)
        delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Length(const Vector3& v) {
    return glm::length(v);
}
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}

Vector3 SafeNormalize(const Vector3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector3(0.0f);
}

Vector2 SafeNormalize(const Vector2& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector2(0.0f);
}

float Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp.
    return std::acos(Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sq = glm::dot(planeNormal, planeNormal);
    if (sq < 1e-12f)
        return v;
    // Dividing by the squared length means planeNormal need not be a unit vector; one too short to
    // define a plane leaves v unchanged.
    return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, SafeNormalize(axis));
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3::Up()) * AngleAxis(x, Vec3::Right()) * AngleAxis(z, Vec3::Forward());
}

Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 ToEuler(const Quaternion& q) {
    // For R = Ry * Rx * Rz: R12 = -sin x, (R10, R11) = cos x (sin z, cos z), (R02, R22) = cos x (sin y, cos
    // y).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm stores matrices by column, so the accessor swaps the indices to allow the usual row,
    // column order.
    auto r = [&](int row, int col) { return m[col][row]; };
    float sinX = Clamp(-r(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near a pitch of 90 degrees up or down, cos x vanishes and both atan2 calls would work on
    // rounding noise.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0.0f;
    }
    return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float lengthSq = glm::dot(forward, forward);
    // The limit is on the squared length, so forwards up to 1e-5 long give the identity.
    if (lengthSq <= 1e-10f)
        return Identity();
    Vector3 f = forward * InvSqrt(lengthSq);
    // Up cross forward gives right: (0, 1, 0) cross (0, 0, 1) is (1, 0, 0). Swapping the operands
    // would mirror the basis.
    Vector3 r = glm::cross(up, f);
    float rSq = glm::dot(r, r);
    if (rSq < 1e-12f) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
        // The helper axis is one f is not close to, so neither cross product collapses. For f
        // straight up, the first gives (0, 0, 1) and this one (1, 0, 0).
        r = glm::cross(f, r);
        rSq = glm::dot(r, r);
    }
    r *= InvSqrt(rSq);
    Vector3 u = glm::cross(f, r);
    // Quaternion of the basis whose columns are r, u, f (local X, Y, Z in world space).
    float trace = r.x + u.y + f.z;
    Quaternion q;
    // The branches pick a quaternion component that is well away from zero, because the other
    // three are divided by it.
    if (trace > 0.0f) {
        float inv = InvSqrt(trace + 1.0f);
        float s = 0.5f * inv;
        q = Quaternion(0.5f * (trace + 1.0f) * inv, (u.z - f.y) * s, (f.x - r.z) * s, (r.y - u.x) * s);
    } else if (r.x > u.y && r.x > f.z) {
        float s = 2.0f * std::sqrt(1.0f + r.x - u.y - f.z);
        q = Quaternion((u.z - f.y) / s, 0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s);
    } else if (u.y > f.z) {
        // Looking along -Z with up +Y gives r.x = -1, u.y = 1, f.z = -1, so s is 4 and the result
        // is y = 1 with the rest 0: a half turn about Y.
        float s = 2.0f * std::sqrt(1.0f + u.y - r.x - f.z);
        q = Quaternion((f.x - r.z) / s, (u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s);
    } else {
        float s = 2.0f * std::sqrt(1.0f + f.z - r.x - u.y);
        q = Quaternion((r.y - u.x) / s, (f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s);
    }
    // The estimate leaves the result a hair off unit length; renormalise so it does not drift.
    return q * InvSqrt(glm::dot(q, q));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative makes the blend
    // take the shorter way.
    Quaternion target = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quaternion(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t,
                                     a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, and the minimum keeps rounding from taking acos
    // out of range.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Differences below roughly 0.16 degrees count as 0, since acos magnifies rounding error
    // there.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also avoids dividing by zero below. For an angle of 90 and maxDegrees of 30 the slerp goes a
    // third of the way.
    if (angle == 0.0f)
        return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    glm::mat3 r = glm::mat3_cast(rotation);
    Matrix4x4 m(1.0f);
    // Scaling the rotation's columns makes scale act first, along local axes, then rotation, then
    // translation. Without rotation, x = 1 at scale 2 and position 5 lands at 7.
    m[0] = Vector4(r[0] * scale.x, 0.0f);
    m[1] = Vector4(r[1] * scale.y, 0.0f);
    m[2] = Vector4(r[2] * scale.z, 0.0f);
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace engine
