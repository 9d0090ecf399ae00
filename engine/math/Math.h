// Vector, quaternion and colour types of the engine and the helpers that fix its conventions:
// a left-handed world (+X right, +Y up, +Z forward), Euler angles in degrees applied Z, X, then Y.
#pragma once

#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// Parses "#RGB", "#RRGGBB" or "#RRGGBBAA"; false when the text is not such a colour.
bool ParseHtmlColor(const char* text, Color& out);

namespace Vec3 {
inline constexpr Vector3 Zero() {
    return {0, 0, 0};
}
inline constexpr Vector3 One() {
    return {1, 1, 1};
}
inline constexpr Vector3 Up() {
    return {0, 1, 0};
}
inline constexpr Vector3 Down() {
    return {0, -1, 0};
}
inline constexpr Vector3 Right() {
    return {1, 0, 0};
}
inline constexpr Vector3 Left() {
    return {-1, 0, 0};
}
inline constexpr Vector3 Forward() {
    return {0, 0, 1};
}
inline constexpr Vector3 Back() {
    return {0, 0, -1};
}
}  // namespace Vec3

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

float Clamp(float value, float min, float max);
float Clamp01(float value);
int Clamp(int value, int min, int max);
/// Unclamped interpolation is LerpUnclamped; Lerp clamps t to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
/// Interpolates angles in degrees along the shorter way round.
float LerpAngle(float a, float b, float t);
/// Wraps degrees into [0, 360).
float WrapDegrees(float degrees);

float Length(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
// Inline: it sits in the innermost loops (every bone's heading is tested with it).
inline float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}
Vector3 Cross(const Vector3& a, const Vector3& b);
/// The unit vector along v, or zero when v is 1e-5 long or shorter.
Vector3 SafeNormalize(const Vector3& v);
Vector2 SafeNormalize(const Vector2& v);
/// Unsigned angle between two directions, in degrees.
float Angle(const Vector3& from, const Vector3& to);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);

/// Rotation from Euler angles in degrees: Z first, then X, then Y (q = qY * qX * qZ).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360), inverse of Euler().
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation that maps local +Z to forward and keeps local +Y as close to up as it can.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up());
/// LookRotation(forwards[i]) with world up for each i, written to out[i], without branches: the
/// same rotation and sign to float rounding, at a fraction of the cost for chains of bones.
void LookRotations(const Vector3* forwards, Quaternion* out, size_t count);
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
inline Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

}  // namespace engine
