/*
 * Turns the mask's rectangle into an axis-aligned screen box from the smallest and largest x and y
 * of its four world corners.
 */
#include "engine/ui/RectMask2D.h"
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

Vector4 RectMask2D::GetScreenRect() const {
    const auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr)
        return {0, 0, 0, 0};
    const auto corners = rt->GetWorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // A rotated rectangle gives its enclosing box, which is larger than the rectangle itself.
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
