/*
 * Builds convex outlines from rectangles and turns them into triangles with colours and texture
 * coordinates. Outlines run counter-clockwise with y up, and OffsetPolygon depends on that
 * direction for its outward normals. A fan fills one outline, while a ring joins two outlines
 * point by point, which suits an outline and its offset copy because their counts agree. For a
 * radial fill, RadialRegions supplies wedges and ClipMesh cuts finished triangles down to them.
 */
#include "engine/ui/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

constexpr float kPi = 3.14159265358979f;

// For the bottom edge from (0, 0) to (1, 0) the result is (0, -1), which points out of the shape.
// An edge of 1e-4 or shorter has no usable direction and gives zero, which OffsetPolygon replaces.
Vector2 LeftNormal(const Vector2& a, const Vector2& b) {
    const Vector2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 1e-4f ? Vector2(d.y / len, -d.x / len) : Vector2(0.0f);  // outward for CCW
}

// Position, uv and colour are all interpolated, so a cut edge keeps its place in the texture and
// gradient.
UiVertex Mix(const UiVertex& a, const UiVertex& b, float t) {
    UiVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
               a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
    return v;
}

}  // namespace

std::vector<Vector2> RoundedRectOutline(const UiRect& r, float radius, float ppu) {
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    // A radius under half a pixel would not show, so four corners are enough.
    if (radius * ppu < 0.5f) {
        return {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    }
    // One segment per two pixels of radius, within 3 to 16: a radius of 10 at 2 pixels per unit
    // gives 10 segments, or 11 points per corner.
    const int segments = std::clamp(static_cast<int>(radius * ppu / 2.0f), 3, 16);
    // Lower right, upper right, upper left, lower left: the order must match the start angle,
    // which advances 90 degrees per corner.
    const Vector2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                                {r.x + r.width - radius, r.y + r.height - radius},
                                {r.x + radius, r.y + r.height - radius},
                                {r.x + radius, r.y + radius}};
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(4 * (segments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -0.5f * kPi + corner * 0.5f * kPi;  // lower-right corner starts pointing down
        for (int s = 0; s <= segments; ++s) {
            const float a = start + 0.5f * kPi * static_cast<float>(s) / segments;
            const Vector2 p = centres[corner] + Vector2(std::cos(a), std::sin(a)) * radius;
            // Pills and squares make corners meet: drop the near-duplicate point, whose tiny edge
            // would have an arbitrary normal and throw offsets (shadows, outlines) off.
            if (!out.empty() && glm::length(p - out.back()) < 1e-3f)
                continue;
            out.push_back(p);
        }
    }
    // The loop compares only neighbours in the list; the last and first points can meet as well,
    // when the width is twice the radius.
    if (out.size() > 1 && glm::length(out.front() - out.back()) < 1e-3f)
        out.pop_back();
    return out;
}

std::vector<Vector2> EllipseOutline(const UiRect& r, float ppu) {
    const float rx = r.width * 0.5f, ry = r.height * 0.5f;
    // About one segment per six pixels of the circle through the larger radius, within 24 to 96: a
    // radius of 50 at 1 pixel per unit gives 52.
    const int segments = std::clamp(static_cast<int>(2 * kPi * std::max(rx, ry) * ppu / 6.0f), 24, 96);
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(segments));
    const Vector2 c = r.GetCenter();
    for (int s = 0; s < segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / segments - 0.5f * kPi;
        out.push_back(c + Vector2(std::cos(a) * rx, std::sin(a) * ry));
    }
    return out;
}

std::vector<Vector2> OffsetPolygon(const std::vector<Vector2>& poly, float distance) {
    const size_t n = poly.size();
    std::vector<Vector2> out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector2& prev = poly[(i + n - 1) % n];
        const Vector2& cur = poly[i];
        const Vector2& next = poly[(i + 1) % n];
        Vector2 n0 = LeftNormal(prev, cur), n1 = LeftNormal(cur, next);
        // A repeated point makes a zero-length edge, which borrows the normal of the other edge at
        // this vertex.
        if (n0 == Vector2(0.0f))
            n0 = n1;
        if (n1 == Vector2(0.0f))
            n1 = n0;
        Vector2 avg = n0 + n1;
        const float len = std::sqrt(avg.x * avg.x + avg.y * avg.y);
        // The normals cancel out or are both zero, so there is no direction to move in and the
        // point stays.
        if (len < 1e-6f) {
            out[i] = cur;
            continue;
        }
        avg /= len;
        // Dividing by the cosine of the half angle moves the edges, not just the vertex, by the
        // distance: at a square corner it is 0.707, so a distance of 2 moves the vertex 2.83
        // diagonally. The floor of 0.2 limits sharp corners to five times the distance.
        const float cosHalf = std::max(0.2f, avg.x * n1.x + avg.y * n1.y);
        out[i] = cur + avg * (distance / cosHalf);
    }
    return out;
}

// Points outside the rectangle, as on an outward offset, take the nearest end colour.
Color ShapePaint::At(const Vector2& p) const {
    if (bottom == top || rect.height <= 0)
        return bottom;
    return Lerp(bottom, top, Clamp01((p.y - rect.y) / rect.height));
}

Vector2 ShapePaint::Uv(const Vector2& p) const {
    if (!textured || rect.width <= 0 || rect.height <= 0)
        return {0, 0};
    // By default v is 0 at the top of the rectangle; bottomUp puts 0 at the bottom.
    float up = Clamp01((p.y - rect.y) / rect.height);
    return {Clamp01((p.x - rect.x) / rect.width), bottomUp ? up : 1.0f - up};
}

void AddFan(UiMesh& mesh, const std::vector<Vector2>& poly, const ShapePaint& paint) {
    if (poly.size() < 3)
        return;
    // The average of the points lies inside a convex outline, so triangles from it to each edge
    // cover the shape without overlap. A square gives 5 vertices and 4 triangles.
    Vector2 centre(0.0f);
    for (const Vector2& p : poly)
        centre += p;
    centre /= static_cast<float>(poly.size());
    const uint32_t c = mesh.AddVertex(centre, paint.At(centre), paint.Uv(centre));
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (const Vector2& p : poly)
        mesh.AddVertex(p, paint.At(p), paint.Uv(p));
    const uint32_t n = static_cast<uint32_t>(poly.size());
    for (uint32_t i = 0; i < n; ++i)
        mesh.AddTriangle(c, first + i, first + (i + 1) % n);
}

void AddRing(UiMesh& mesh, const std::vector<Vector2>& inner, const std::vector<Vector2>& outer,
             const ShapePaint& innerPaint, const ShapePaint& outerPaint) {
    const size_t n = std::min(inner.size(), outer.size());
    if (n < 3)
        return;
    // Points are stored in pairs, inner then outer, so pair i starts at first + 2i and the modulo
    // below closes the band.
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        mesh.AddVertex(inner[i], innerPaint.At(inner[i]), innerPaint.Uv(inner[i]));
        mesh.AddVertex(outer[i], outerPaint.At(outer[i]), outerPaint.Uv(outer[i]));
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t a = first + 2 * i, b = a + 1;
        const uint32_t c = first + 2 * ((i + 1) % n), d = c + 1;
        mesh.AddTriangle(a, b, d);
        mesh.AddTriangle(a, d, c);
    }
}

// Each triangle is cut against each region separately, so regions that overlap would draw the
// shared area twice. The two meshes must be different objects, since out grows while in is read.
void ClipMesh(const UiMesh& in, const std::vector<ConvexRegion>& regions, UiMesh& out) {
    std::vector<UiVertex> poly, next;
    for (const UiMesh::Run& run : in.runs) {
        out.UseTexture(run.texture);
        for (uint32_t k = run.firstIndex; k < run.firstIndex + run.indexCount; k += 3) {
            for (const ConvexRegion& region : regions) {
                poly = {in.vertices[in.indices[k]], in.vertices[in.indices[k + 1]],
                        in.vertices[in.indices[k + 2]]};
                for (const Vector3& plane : region) {
                    next.clear();
                    for (size_t i = 0; i < poly.size(); ++i) {
                        const UiVertex& a = poly[i];
                        const UiVertex& b = poly[(i + 1) % poly.size()];
                        const float da = plane.x * a.position.x + plane.y * a.position.y + plane.z;
                        const float db = plane.x * b.position.x + plane.y * b.position.y + plane.z;
                        if (da >= 0)
                            next.push_back(a);
                        // The edge crosses the plane, so the distances differ and the division is
                        // valid: da = 3 and db = -1 put the new point at 0.75 of the way to b.
                        if ((da >= 0) != (db >= 0))
                            next.push_back(Mix(a, b, da / (da - db)));
                    }
                    poly.swap(next);
                    if (poly.size() < 3)
                        break;
                }
                if (poly.size() < 3)
                    continue;
                const uint32_t first = static_cast<uint32_t>(out.vertices.size());
                out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
                // Cutting a triangle by half-planes leaves a convex polygon, so a fan from its
                // first point fills it: 5 points give 3 triangles.
                for (uint32_t i = 1; i + 1 < poly.size(); ++i)
                    out.AddTriangle(first, first + i, first + i + 1);
            }
        }
    }
}

std::vector<ConvexRegion> RadialRegions(const Vector2& centre, int origin, bool clockwise, float amount) {
    std::vector<ConvexRegion> regions;
    amount = Clamp01(amount);
    // No regions means that ClipMesh emits nothing.
    if (amount <= 0)
        return regions;
    const float start = -0.5f * kPi + (origin & 3) * 0.5f * kPi;  // 0 bottom, 1 right, 2 top, 3 left
    // A quarter fill clockwise from the top, at 90 degrees, therefore covers 0 to 90 degrees, the
    // upper right.
    const float sweep = amount * 2 * kPi;
    // Work counter-clockwise from a to a + sweep.
    const float a0 = clockwise ? start - sweep : start;
    // Two half-planes describe a wedge only below 180 degrees, hence the split. An amount of 0.6
    // is 216 degrees and makes 3 pieces of 72. The small subtraction stops rounding from adding a
    // piece at exact quarters.
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (0.5f * kPi) - 1e-4f)));
    for (int i = 0; i < pieces; ++i) {
        const float from = a0 + sweep * static_cast<float>(i) / pieces;
        const float to = a0 + sweep * static_cast<float>(i + 1) / pieces;
        const Vector2 d0(std::cos(from), std::sin(from)), d1(std::cos(to), std::sin(to));
        // inside: cross(d0, p - c) >= 0 and cross(p - c, d1) >= 0
        const Vector3 p0(-d0.y, d0.x, d0.y * centre.x - d0.x * centre.y);
        const Vector3 p1(d1.y, -d1.x, -d1.y * centre.x + d1.x * centre.y);
        regions.push_back({p0, p1});
    }
    return regions;
}

}  // namespace engine::detail
