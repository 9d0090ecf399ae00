// Geometry helpers of Image: convex outlines of the procedural shapes, offsetting, rings and
// clipping triangles to convex regions (fill amounts).
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace engine::detail {

/// A convex region as half-planes a·x + b·y + c >= 0.
using ConvexRegion = std::vector<Vector3>;

/// Counter-clockwise outline of a rounded rectangle (radius clamped to half the shorter side).
std::vector<Vector2> RoundedRectOutline(const UiRect& r, float radius, float pixelsPerUnit);
std::vector<Vector2> EllipseOutline(const UiRect& r, float pixelsPerUnit);
/// Moves every edge of a convex counter-clockwise polygon outward by distance (inward if negative).
std::vector<Vector2> OffsetPolygon(const std::vector<Vector2>& poly, float distance);

/// Colour of a point: flat, or a vertical gradient from bottom to top of the rectangle.
struct ShapePaint {
    Color bottom, top;
    UiRect rect;
    bool textured = false;  // uv from the position in the rectangle
    bool bottomUp = false;  // the texture's first row is its bottom one (drawn by a camera)
    Color At(const Vector2& p) const;
    Vector2 Uv(const Vector2& p) const;
};

void AddFan(UiMesh& mesh, const std::vector<Vector2>& poly, const ShapePaint& paint);
/// A band between two polygons of equal vertex count (inner → outer), coloured by the paints.
void AddRing(UiMesh& mesh, const std::vector<Vector2>& inner, const std::vector<Vector2>& outer,
             const ShapePaint& innerPaint, const ShapePaint& outerPaint);

/// Appends to out the parts of in's triangles that lie inside any of the regions.
void ClipMesh(const UiMesh& in, const std::vector<ConvexRegion>& regions, UiMesh& out);
/// Regions of a Radial360 fill: a wedge from the origin direction (0 bottom, 1 right, 2 top,
/// 3 left) covering amount × 360°, split into pieces of at most 90°.
std::vector<ConvexRegion> RadialRegions(const Vector2& centre, int origin, bool clockwise, float amount);

}  // namespace engine::detail
