/*
 * Casts rays onto the plane of a UI rectangle and converts the hits to its local space. The
 * screen-point methods build a ray along +Z and pass it to the ray methods, so both routes share
 * one plane test. Containment is decided in local space, which lets it work for rotated and scaled
 * rectangles.
 */
#include "engine/ui/RectTransformUtility.h"
#include "engine/core/GameObject.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Screen rays start at this z, so a plane hit at a smaller z lies behind the origin and yields
// nothing.
constexpr float kScreenRayStart = -100000.0f;
}

std::optional<Vector3> RectTransformUtility::RayToWorldPointInRectangle(const RectTransform& rect,
                                                                        const Vector3& origin,
                                                                        const Vector3& direction) {
    const Transform& t = rect.GetTransform();
    const Vector3 normal = t.GetRotation() * Vec3::Forward();
    const float denom = Dot(direction, normal);
    // A near-zero value means the ray runs along the plane, and the division below would blow up.
    // Taking the absolute value lets the plane be hit from either side.
    if (std::fabs(denom) < 1e-6f)
        return std::nullopt;
    // With normal and direction both +Z, an origin at z -100000 and a plane at z 0, this gives
    // 100000.
    const float distance = Dot(t.GetPosition() - origin, normal) / denom;
    if (distance < 0)
        return std::nullopt;
    return origin + direction * distance;
}

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                const Vector2& screenPoint) {
    return RayToWorldPointInRectangle(rect, {screenPoint.x, screenPoint.y, kScreenRayStart}, {0, 0, 1});
}

std::optional<Vector2> RectTransformUtility::RayToLocalPointInRectangle(const RectTransform& rect,
                                                                        const Vector3& origin,
                                                                        const Vector3& direction) {
    auto world = RayToWorldPointInRectangle(rect, origin, direction);
    if (!world)
        return std::nullopt;
    const Vector3 local = rect.GetTransform().InverseTransformPoint(*world);
    // The hit lies in the rectangle's plane, so its local z is zero up to rounding and can be
    // dropped.
    return Vector2(local.x, local.y);
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                const Vector2& screenPoint) {
    return RayToLocalPointInRectangle(rect, {screenPoint.x, screenPoint.y, kScreenRayStart}, {0, 0, 1});
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Vector2& screenPoint) {
    auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
    // Points exactly on an edge count as inside.
    return local && rect.GetRect().Contains(*local);
}

}  // namespace engine
