#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

namespace engine {

bool RenderBounds::Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

void RenderBounds::Encapsulate(const Vector3& p) {
    Vector3 lo = glm::min(GetMin(), p);
    Vector3 hi = glm::max(GetMax(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = vertices[0].position, hi = lo;
    for (const auto& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr size_t kMeshCacheSweepSize = 256;
constexpr size_t kBoundsCacheSize = 4096;

struct Builder {
    MeshData mesh;

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        mesh.vertices.push_back({p, SafeNormalize(n), uv});
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Builders add triangles in any order; this turns each so its front (clockwise seen from
    // outside in the left-handed world) agrees with its vertex normals.
    MeshData Finish() {
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& c = mesh.vertices[mesh.indices[i + 2]];
            Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f)
                std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        }
        mesh.ComputeBounds();
        return std::move(mesh);
    }

    // A flat rectangle centred at c spanned by u and v (full lengths), facing n.
    void Face(const Vector3& c, const Vector3& u, const Vector3& v, const Vector3& n,
              const Vector2& uvScale = {1, 1}) {
        uint32_t a = Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        uint32_t b = Vertex(c + u * 0.5f - v * 0.5f, n, {uvScale.x, 0});
        uint32_t d = Vertex(c + u * 0.5f + v * 0.5f, n, {uvScale.x, uvScale.y});
        uint32_t e = Vertex(c - u * 0.5f + v * 0.5f, n, {0, uvScale.y});
        Quad(a, b, d, e);
    }

    // A ring strip between two heights with per-vertex normals (cylinder walls, cones, caps).
    void Lathe(const std::vector<Vector2>& profile, const std::vector<Vector2>& normals, int segments,
               float rx, float rz, float vScale = 1.0f) {
        // profile: (radius fraction, y) points from bottom to top; normals: (radial, y).
        uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        int rows = static_cast<int>(profile.size());
        for (int r = 0; r < rows; ++r) {
            for (int s = 0; s <= segments; ++s) {
                float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                float ca = std::cos(a), sa = std::sin(a);
                Vector3 p(ca * rx * profile[r].x, profile[r].y, sa * rz * profile[r].x);
                Vector3 n(ca * normals[r].x / std::max(rx, 1e-4f), normals[r].y,
                          sa * normals[r].x / std::max(rz, 1e-4f));
                Vertex(p, n,
                       {static_cast<float>(s) / static_cast<float>(segments),
                        vScale * static_cast<float>(r) / static_cast<float>(std::max(1, rows - 1))});
            }
        }
        uint32_t stride = static_cast<uint32_t>(segments + 1);
        for (int r = 0; r + 1 < rows; ++r) {
            for (int s = 0; s < segments; ++s) {
                uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
                Quad(a, a + 1, a + 1 + stride, a + stride);
            }
        }
    }

    void Disc(float y, float rx, float rz, int segments, const Vector3& n, float innerFraction = 0.0f) {
        uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            Vertex({ca * rx, y, sa * rz}, n, {0.5f + 0.5f * ca, 0.5f + 0.5f * sa});
            Vertex({ca * rx * innerFraction, y, sa * rz * innerFraction}, n,
                   {0.5f + 0.5f * ca * innerFraction, 0.5f + 0.5f * sa * innerFraction});
        }
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + static_cast<uint32_t>(2 * s);
            Quad(a, a + 2, a + 3, a + 1);
        }
    }
};

MeshData Box(const MeshParams& p) {
    Builder b;
    Vector3 s = p.size;
    b.Face({0, 0, -s.z / 2}, {s.x, 0, 0}, {0, s.y, 0}, {0, 0, -1});
    b.Face({0, 0, s.z / 2}, {-s.x, 0, 0}, {0, s.y, 0}, {0, 0, 1});
    b.Face({-s.x / 2, 0, 0}, {0, 0, -s.z}, {0, s.y, 0}, {-1, 0, 0});
    b.Face({s.x / 2, 0, 0}, {0, 0, s.z}, {0, s.y, 0}, {1, 0, 0});
    b.Face({0, s.y / 2, 0}, {s.x, 0, 0}, {0, 0, s.z}, {0, 1, 0});
    b.Face({0, -s.y / 2, 0}, {s.x, 0, 0}, {0, 0, -s.z}, {0, -1, 0});
    return b.Finish();
}

MeshData Sphere(const MeshParams& p) {
    Builder b;
    int seg = std::max(3, p.segments);
    int rings = std::max(2, seg / 2);
    std::vector<Vector2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        float t = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({std::cos(t), std::sin(t) * p.size.y / 2});
        normals.push_back({std::cos(t), std::sin(t) / std::max(p.size.y / 2, 1e-4f)});
    }
    b.Lathe(profile, normals, seg, p.size.x / 2, p.size.z / 2);
    return b.Finish();
}

MeshData Capsule(const MeshParams& p) {
    Builder b;
    int seg = std::max(3, p.segments);
    int cap = std::max(2, seg / 4);
    float r = p.size.x / 2;
    float half = std::max(0.0f, p.size.y / 2 - r);
    std::vector<Vector2> profile, normals;
    for (int i = 0; i <= cap; ++i) {  // bottom hemisphere
        float t = -kPi / 2 + kPi / 2 * static_cast<float>(i) / static_cast<float>(cap);
        profile.push_back({std::cos(t), -half + std::sin(t) * r});
        normals.push_back({std::cos(t) * r, std::sin(t)});
    }
    for (int i = 0; i <= cap; ++i) {  // top hemisphere
        float t = kPi / 2 * static_cast<float>(i) / static_cast<float>(cap);
        profile.push_back({std::cos(t), half + std::sin(t) * r});
        normals.push_back({std::cos(t) * r, std::sin(t)});
    }
    b.Lathe(profile, normals, seg, r, p.size.z / 2);
    return b.Finish();
}

MeshData Cylinder(const MeshParams& p) {
    Builder b;
    int seg = std::max(3, p.segments);
    float h = p.size.y / 2;
    b.Lathe({{1, -h}, {1, h}}, {{1, 0}, {1, 0}}, seg, p.size.x / 2, p.size.z / 2);
    b.Disc(h, p.size.x / 2, p.size.z / 2, seg, {0, 1, 0});
    b.Disc(-h, p.size.x / 2, p.size.z / 2, seg, {0, -1, 0});
    return b.Finish();
}

MeshData Cone(const MeshParams& p) {
    Builder b;
    int seg = std::max(3, p.segments);
    float h = p.size.y / 2;
    float r = p.size.x / 2;
    // Slanted normal: radial part h*2, vertical part r (scaled back by the lathe).
    float slope = r / std::max(p.size.y, 1e-4f);
    b.Lathe({{1, -h}, {0, h}}, {{r, slope}, {r, slope}}, seg, r, p.size.z / 2);
    b.Disc(-h, r, p.size.z / 2, seg, {0, -1, 0});
    return b.Finish();
}

MeshData Plane(const MeshParams& p) {
    Builder b;
    b.Face({0, 0, 0}, {p.size.x, 0, 0}, {0, 0, p.size.z}, {0, 1, 0});
    return b.Finish();
}

MeshData Quad(const MeshParams& p) {
    Builder b;
    b.Face({0, 0, 0}, {p.size.x, 0, 0}, {0, p.size.y, 0}, {0, 0, -1});
    return b.Finish();
}

MeshData Gem(const MeshParams& p) {
    // A brilliant cut, flat shaded: a table, star and kite facets on the crown, and a pavilion
    // broken once on its way to the point, so each facet catches the light on its own. Past
    // twelve facets a stone reads as a bead, so more segments are capped.
    Builder b;
    const int facets = std::clamp(p.segments, 3, 12);
    const float rx = p.size.x / 2, rz = p.size.z / 2, h = p.size.y / 2;
    auto ring = [&](float frac, float y, float step) {
        const float a = 2.0f * kPi * step / static_cast<float>(facets);
        return Vector3(std::cos(a) * rx * frac, y, std::sin(a) * rz * frac);
    };
    auto flatTri = [&](Vector3 a, Vector3 c, Vector3 d) {
        // The centre is inside the stone, so the centroid points out of it.
        Vector3 out = (a + c + d) / 3.0f;
        Vector3 n = glm::cross(c - a, d - a);
        if (glm::dot(n, out) < 0)
            n = -n;
        b.Triangle(b.Vertex(a, n, {0, 0}), b.Vertex(c, n, {1, 0}), b.Vertex(d, n, {0.5f, 1}));
    };
    const float girdleY = h * 0.2f, starY = h * 0.72f, breakY = -h * 0.3f;
    const Vector3 culet(0, -h, 0), tableCenter(0, h, 0);
    for (int k = 0; k < facets; ++k) {
        const float i = static_cast<float>(k);
        const Vector3 t0 = ring(0.55f, h, i), t1 = ring(0.55f, h, i + 1);
        const Vector3 s0 = ring(0.8f, starY, i + 0.5f), s1 = ring(0.8f, starY, i + 1.5f);
        const Vector3 g0 = ring(1, girdleY, i), g1 = ring(1, girdleY, i + 1);
        const Vector3 p0 = ring(0.6f, breakY, i + 0.5f), p1 = ring(0.6f, breakY, i + 1.5f);
        flatTri(t0, t1, tableCenter);
        flatTri(t0, t1, s0);  // star
        flatTri(s0, g0, g1);  // upper girdle
        flatTri(t1, s0, g1);  // kite, in two halves that tilt apart
        flatTri(t1, g1, s1);
        flatTri(g0, g1, p0);  // pavilion main
        flatTri(g1, p0, p1);
        flatTri(p0, p1, culet);
    }
    return b.Finish();
}

MeshData Star(const MeshParams& p) {
    // A four-pointed glint in the XY plane facing -Z (like the quad): long points on the axes,
    // a narrow waist between them.
    Builder b;
    const float hx = p.size.x / 2, hy = p.size.y / 2;
    constexpr float kWaist = 0.2f;
    const Vector3 n(0, 0, -1);
    uint32_t center = b.Vertex({0, 0, 0}, n, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    for (int i = 0; i < 8; ++i) {
        const float a = kPi * static_cast<float>(i) / 4.0f;
        const float r = i % 2 == 0 ? 1.0f : kWaist;
        const Vector2 d(std::cos(a) * r, std::sin(a) * r);
        rim.push_back(b.Vertex({d.x * hx, d.y * hy, 0}, n, {0.5f + d.x / 2, 0.5f + d.y / 2}));
    }
    for (int i = 0; i < 8; ++i)
        b.Triangle(center, rim[static_cast<size_t>(i)], rim[static_cast<size_t>((i + 1) % 8)]);
    return b.Finish();
}

MeshData Pit(const MeshParams& p) {
    // The inside of an open-topped box: four walls facing in and a floor facing up. V runs
    // from the rim (0.03) down to the floor (0.97), kept off the edges so a repeating texture
    // does not bleed the floor's colour into the rim.
    Builder b;
    const float hx = p.size.x / 2, hy = p.size.y / 2, hz = p.size.z / 2;
    constexpr float kRimV = 0.03f, kFloorV = 0.97f;
    auto wall = [&](Vector3 a, Vector3 c, Vector3 inward) {
        // a and c are the wall's two top corners.
        Vector3 down(0, -2 * hy, 0);
        uint32_t v0 = b.Vertex(a, inward, {0, kRimV}), v1 = b.Vertex(c, inward, {1, kRimV});
        uint32_t v2 = b.Vertex(c + down, inward, {1, kFloorV}), v3 = b.Vertex(a + down, inward, {0, kFloorV});
        b.Quad(v0, v1, v2, v3);
    };
    wall({-hx, hy, -hz}, {hx, hy, -hz}, {0, 0, 1});
    wall({hx, hy, hz}, {-hx, hy, hz}, {0, 0, -1});
    wall({-hx, hy, hz}, {-hx, hy, -hz}, {1, 0, 0});
    wall({hx, hy, -hz}, {hx, hy, hz}, {-1, 0, 0});
    uint32_t f0 = b.Vertex({-hx, -hy, -hz}, {0, 1, 0}, {0, kFloorV});
    uint32_t f1 = b.Vertex({hx, -hy, -hz}, {0, 1, 0}, {1, kFloorV});
    uint32_t f2 = b.Vertex({hx, -hy, hz}, {0, 1, 0}, {1, kFloorV});
    uint32_t f3 = b.Vertex({-hx, -hy, hz}, {0, 1, 0}, {0, kFloorV});
    b.Quad(f0, f1, f2, f3);
    return b.Finish();
}

MeshData RoundedPanel(const MeshParams& p) {
    // A slab in the XY plane with rounded corners, size.z thick, faces towards -Z and +Z.
    Builder b;
    float hx = p.size.x / 2, hy = p.size.y / 2, hz = p.size.z / 2;
    float r = std::clamp(p.radius, 0.0f, std::min(hx, hy));
    int perCorner = std::max(1, p.segments / 4);
    std::vector<Vector2> outline;
    const Vector2 centers[4] = {{hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}, {hx - r, -hy + r}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= perCorner; ++i) {
            float a =
                kPi / 2 * (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(perCorner));
            outline.push_back(centers[c] + Vector2(std::cos(a), std::sin(a)) * r);
        }
    }
    auto uvOf = [&](Vector2 q) {
        return Vector2(q.x / std::max(p.size.x, 1e-4f) + 0.5f, q.y / std::max(p.size.y, 1e-4f) + 0.5f);
    };
    for (float side : {-1.0f, 1.0f}) {
        uint32_t center = b.Vertex({0, 0, side * hz}, {0, 0, side}, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
        for (Vector2 q : outline)
            b.Vertex({q.x, q.y, side * hz}, {0, 0, side}, uvOf(q));
        uint32_t n = static_cast<uint32_t>(outline.size());
        for (uint32_t i = 0; i < n; ++i)
            b.Triangle(center, first + i, first + (i + 1) % n);
    }
    size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = outline[i], c = outline[(i + 1) % n];
        Vector2 edge = c - a;
        Vector3 normal = SafeNormalize(Vector3(edge.y, -edge.x, 0));
        if (glm::dot(Vector2(normal), (a + c) * 0.5f) < 0)
            normal = -normal;
        uint32_t v0 = b.Vertex({a.x, a.y, -hz}, normal, {0, 0});
        uint32_t v1 = b.Vertex({c.x, c.y, -hz}, normal, {1, 0});
        uint32_t v2 = b.Vertex({c.x, c.y, hz}, normal, {1, 1});
        uint32_t v3 = b.Vertex({a.x, a.y, hz}, normal, {0, 1});
        b.Quad(v0, v1, v2, v3);
    }
    return b.Finish();
}

MeshData Tube(const MeshParams& p) {
    // A pipe along Y: outer and inner walls and two ring caps.
    Builder b;
    int seg = std::max(3, p.segments);
    float h = p.size.y / 2;
    float outer = p.size.x / 2;
    float inner = std::clamp(outer - p.radius, 0.0f, outer);
    float frac = outer > 0 ? inner / outer : 0.0f;
    b.Lathe({{1, -h}, {1, h}}, {{1, 0}, {1, 0}}, seg, outer, p.size.z / 2);
    b.Lathe({{frac, -h}, {frac, h}}, {{-1, 0}, {-1, 0}}, seg, outer, p.size.z / 2);
    b.Disc(h, outer, p.size.z / 2, seg, {0, 1, 0}, frac);
    b.Disc(-h, outer, p.size.z / 2, seg, {0, -1, 0}, frac);
    return b.Finish();
}

using BuildFn = MeshData (*)(const MeshParams&);

const std::map<std::string, BuildFn>& Builders() {
    static const std::map<std::string, BuildFn> builders = {
        {"box", Box},           {"cube", Box},
        {"sphere", Sphere},     {"capsule", Capsule},
        {"cylinder", Cylinder}, {"cone", Cone},
        {"plane", Plane},       {"quad", Quad},
        {"gem", Gem},           {"roundedpanel", RoundedPanel},
        {"tube", Tube},         {"pit", Pit},
        {"star", Star},
    };
    return builders;
}

}  // namespace

std::string MeshPrimitives::Normalize(const std::string& name) {
    std::string key;
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '-')
            continue;
        key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return Builders().count(key) ? key : std::string();
}

bool MeshPrimitives::ScalesLinearly(const std::string& name) {
    std::string key = Normalize(name);
    return key == "box" || key == "cube" || key == "sphere" || key == "cylinder" || key == "cone" ||
           key == "plane" || key == "quad" || key == "gem" || key == "pit" || key == "star";
}

bool MeshPrimitives::IsKnown(const std::string& name) {
    return !Normalize(name).empty();
}

MeshData MeshPrimitives::Build(const std::string& name, const MeshParams& params) {
    std::string key = Normalize(name);
    if (key.empty())
        return {};
    return Builders().at(key)(params);
}

namespace {

using MeshKey = std::tuple<std::string, float, float, float, int, float>;

std::map<MeshKey, std::shared_ptr<const MeshData>>& MeshCache() {
    static std::map<MeshKey, std::shared_ptr<const MeshData>> cache;
    return cache;
}

MeshKey KeyOf(const std::string& name, const MeshParams& params) {
    return {MeshPrimitives::Normalize(name),
            params.size.x,
            params.size.y,
            params.size.z,
            params.segments,
            params.radius};
}

}  // namespace

std::shared_ptr<const MeshData> MeshPrimitives::Find(const std::string& name, const MeshParams& params) {
    const MeshKey key = KeyOf(name, params);
    if (std::get<0>(key).empty())
        return nullptr;  // every unknown name shares the empty mesh; its renderer must still say so
    auto it = MeshCache().find(key);
    return it == MeshCache().end() ? nullptr : it->second;
}

std::shared_ptr<const MeshData> MeshPrimitives::Get(const std::string& name, const MeshParams& params) {
    auto& cache = MeshCache();
    // Sizes vary from level to level, so the meshes no renderer holds any more are let go once
    // the cache has doubled since it was last swept; the ones in use stay shared.
    static size_t sweepAt = kMeshCacheSweepSize;
    MeshKey key = KeyOf(name, params);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    if (cache.size() >= sweepAt) {
        std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
        sweepAt = std::max(kMeshCacheSweepSize, cache.size() * 2);
    }
    auto mesh = std::make_shared<const MeshData>(Build(name, params));
    cache.emplace(key, mesh);
    return mesh;
}

RenderBounds MeshPrimitives::GetBounds(const std::string& name, const MeshParams& params) {
    // A box is a few bytes where its mesh is kilobytes, so every size seen is kept, up to a
    // bound that only a run of ever-new sizes reaches.
    static std::map<MeshKey, RenderBounds> boxes;
    MeshKey key = KeyOf(name, params);
    if (auto it = boxes.find(key); it != boxes.end())
        return it->second;
    if (boxes.size() >= kBoundsCacheSize)
        boxes.clear();
    const RenderBounds bounds = Build(name, params).bounds;
    boxes.emplace(std::move(key), bounds);
    return bounds;
}

SkinnedMeshData MeshPrimitives::BuildSkinnedTube(const SkinnedTubeParams& params) {
    SkinnedMeshData out;
    int bones = std::max(2, params.bones);
    int rings = std::max(2, params.rings);
    int sides = std::max(3, params.sides);
    out.boneCount = bones;
    float lastBone = static_cast<float>(bones - 1);
    // A gentle slope term keeps taper shading plausible without knowing the bone spacing.
    float slope = (params.radiusStart - params.radiusEnd) / std::max(1e-3f, lastBone * 0.25f);
    for (int r = 0; r < rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings - 1);
        float radius = params.radiusStart + (params.radiusEnd - params.radiusStart) * t;
        // Bone position along the chain, kept just below the last bone so the blend has a partner.
        float bone = std::min(t * lastBone, lastBone - 1e-4f);
        out.frameBones.push_back(bone);
        for (int s = 0; s <= sides; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
            float ca = std::cos(a), sa = std::sin(a);
            float bump = 0.0f;
            if (params.suckers > 0 && sa < -0.3f) {
                // Round bumps along the underside, one per sucker.
                float phase = t * static_cast<float>(params.suckers);
                float local = phase - std::floor(phase) - 0.5f;
                float along = std::max(0.0f, 1.0f - local * local * 16.0f);
                float across = (-sa - 0.3f) / 0.7f;
                bump = params.suckerHeight * along * across;
            }
            float rr = radius * (1.0f + bump);
            SkinnedVertex v;
            v.offset = {ca * rr, sa * rr, 0.0f};
            v.normal = SafeNormalize(Vector3(ca, sa, slope));
            v.uv = {static_cast<float>(s) / static_cast<float>(sides), t};
            v.bone = bone;
            v.frame = static_cast<float>(r);
            out.vertices.push_back(v);
        }
    }
    uint32_t stride = static_cast<uint32_t>(sides + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < sides; ++s) {
            uint32_t a = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            // Clockwise seen from outside: a, a+stride, a+1 (ring frames are left-handed).
            out.indices.insert(out.indices.end(), {a, a + 1, a + stride, a + 1, a + 1 + stride, a + stride});
        }
    }
    // A rounded tip: one vertex a little beyond the last ring along the chain.
    SkinnedVertex tip;
    tip.offset = {0.0f, 0.0f, params.radiusEnd};
    tip.normal = {0.0f, 0.0f, 1.0f};
    tip.uv = {0.5f, 1.0f};
    tip.bone = lastBone - 1e-4f;
    tip.frame = static_cast<float>(rings - 1);
    uint32_t tipIndex = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back(tip);
    uint32_t last = static_cast<uint32_t>(rings - 1) * stride;
    for (int s = 0; s < sides; ++s) {
        uint32_t a = last + static_cast<uint32_t>(s);
        out.indices.insert(out.indices.end(), {a, a + 1, tipIndex});
    }
    // Fix the winding against the normals the same way the primitives do.
    for (size_t i = 0; i + 2 < out.indices.size(); i += 3) {
        const auto& a = out.vertices[out.indices[i]];
        const auto& b = out.vertices[out.indices[i + 1]];
        const auto& c = out.vertices[out.indices[i + 2]];
        // Offsets of a ring share z; use the ring order (uv.y) as the third axis.
        Vector3 pa(a.offset.x, a.offset.y, a.uv.y + a.offset.z),
            pb(b.offset.x, b.offset.y, b.uv.y + b.offset.z), pc(c.offset.x, c.offset.y, c.uv.y + c.offset.z);
        if (glm::dot(glm::cross(pb - pa, pc - pa), a.normal + b.normal + c.normal) < 0.0f)
            std::swap(out.indices[i + 1], out.indices[i + 2]);
    }
    return out;
}

}  // namespace engine
