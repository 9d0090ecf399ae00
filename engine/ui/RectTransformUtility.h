// Conversions between screen points and UI rectangles. Screen-space canvases use screen pixels as
// world units, so with no camera a screen point is cast straight along +Z.
#pragma once

#include <optional>

#include "engine/math/Math.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
public:
    /// Where the ray (origin, unit direction) meets the rectangle's plane in front of the origin;
    /// nothing when it runs parallel to the plane or points away from it.
    static std::optional<Vector3> RayToWorldPointInRectangle(const RectTransform& rect, const Vector3& origin,
                                                             const Vector3& direction);
    /// Screen points cast onto screen-space UI (no camera) along +Z through (x, y).
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                     const Vector2& screenPoint);
    /// The point in the rectangle's local space (origin at its pivot); nothing when the ray misses.
    static std::optional<Vector2> RayToLocalPointInRectangle(const RectTransform& rect, const Vector3& origin,
                                                             const Vector3& direction);
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                     const Vector2& screenPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
    /// The screen point of a world point on screen-space UI.
    static Vector2 WorldToScreenPoint(const Vector3& world) { return {world.x, world.y}; }
};

}  // namespace engine
