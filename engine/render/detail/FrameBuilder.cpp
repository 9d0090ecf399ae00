#include "engine/render/detail/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/TransformPose.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/detail/PatternTextures.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine::detail {

namespace {

constexpr int kShadowMapSize = 1024;
constexpr float kCoarseTubePixels = 6.0f;  // tubes thinner than this radius on screen go coarse

std::vector<Vector4> FrustumPlanes(const Matrix4x4& vp) {
    Matrix4x4 t = glm::transpose(vp);
    std::vector<Vector4> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                   t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes)
        p /= std::max(1e-6f, glm::length(Vector3(p)));
    return planes;
}

bool SphereVisible(const std::vector<Vector4>& planes, const Vector3& c, float r) {
    for (const auto& p : planes) {
        if (glm::dot(Vector3(p), c) + p.w < -r)
            return false;
    }
    return true;
}

Vector4 UVTransform(const Material& m, const Vector2& overrideScale, const Vector2& overrideOffset) {
    Vector2 scale = (overrideScale.x != 0.0f || overrideScale.y != 0.0f) ? overrideScale : m.textureScale;
    return {scale.x, scale.y, m.textureOffset.x + overrideOffset.x, m.textureOffset.y + overrideOffset.y};
}

Vector4 Tint(const Color& renderer, const Color& material) {
    return {renderer.r * material.r, renderer.g * material.g, renderer.b * material.b,
            renderer.a * material.a};
}

InstanceShading ShadingOf(const Material& m, bool receiveShadows) {
    const bool patterned = m.texture.empty() && IsPattern(m.pattern);
    const Color& c = m.patternColor;
    return {Vector4(m.emission.r, m.emission.g, m.emission.b, m.unlit ? 1.0f : 0.0f),
            Vector4(m.specular, receiveShadows ? 1.0f : 0.0f, patterned ? 1.0f : 0.0f, 0.0f),
            patterned ? Vector4(c.r - 1.0f, c.g - 1.0f, c.b - 1.0f, c.a - 1.0f) : Vector4(1.0f)};
}

/// What a batch samples: white, a pattern's mask (in any colours) or an image, by name.
struct Sampled {
    enum Kind : uint8_t { White, Pattern, Image } kind = White;
    std::string_view name;

    explicit Sampled(const Material& m) {
        if (!m.texture.empty())
            *this = {Image, m.texture};
        else if (IsPattern(m.pattern))
            *this = {Pattern, m.pattern};
    }
    Sampled(Kind k, std::string_view n) : kind(k), name(n) {}
    Sampled() = default;
    auto Tie() const { return std::tie(kind, name); }
};

/// What splits a batch: the mesh, what it samples and the face culling. Depth alone needs
/// neither (the shadow pass culls back faces).
struct BatchKey {
    const void* mesh;
    Sampled sampled;
    bool doubleSided;

    BatchKey(const void* m, const Material& material, bool depthOnly)
        : mesh(m),
          sampled(depthOnly ? Sampled() : Sampled(material)),
          doubleSided(!depthOnly && material.doubleSided) {}
    auto Tie() const { return std::tuple_cat(std::tie(mesh), sampled.Tie(), std::tie(doubleSided)); }
    bool operator<(const BatchKey& o) const { return Tie() < o.Tie(); }
    bool operator==(const BatchKey& o) const { return Tie() == o.Tie(); }
};

/// Instances of one batch key, with the first material that opened the group. Mesh groups also
/// keep their mesh and each instance's renderer, for the merged-mesh cache.
template <class Instance>
struct BatchGroup {
    const Material* material = nullptr;
    std::vector<Instance> instances;
    std::shared_ptr<const MeshData> mesh;
    std::vector<const void*> sources;
};

template <class Instance>
using BatchGroups = std::map<BatchKey, BatchGroup<Instance>>;

// A mesh whose instances in a pass have at most this many vertices together is moved into the
// world on the CPU and drawn with the other small meshes of its texture and culling: a few
// thousand vertices cost less to move than a draw call costs to issue.
constexpr size_t kMergedVerticesPerMesh = 4096;

void AppendMerged(const MeshData& mesh, const std::vector<MergedVertex>& world, PassLists& out) {
    const auto base = static_cast<uint32_t>(out.mergedVertices.size());
    out.mergedVertices.insert(out.mergedVertices.end(), world.begin(), world.end());
    const size_t first = out.mergedIndices.size();
    out.mergedIndices.resize(first + mesh.indices.size());
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        out.mergedIndices[first + i] = base + mesh.indices[i];
}

// Takes the small meshes' groups out of groups into merged batches, where at least two of them
// share a texture and culling.
void MergeSmallMeshes(BatchGroups<MeshInstance>& groups, MergedMeshCache& cache, PassLists& out) {
    std::map<std::tuple<Sampled::Kind, std::string_view, bool>,
             std::vector<BatchGroups<MeshInstance>::iterator>>
        byState;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        const BatchKey& key = it->first;
        if (it->second.mesh->vertices.size() * it->second.instances.size() <= kMergedVerticesPerMesh)
            byState[{key.sampled.kind, key.sampled.name, key.doubleSided}].push_back(it);
    }
    for (auto& [state, members] : byState) {
        if (members.size() < 2)
            continue;
        MergedBatch batch{members.front()->second.material, out.mergedIndices.size(), 0, 0};
        for (auto it : members) {
            const BatchGroup<MeshInstance>& group = it->second;
            for (size_t i = 0; i < group.instances.size(); ++i)
                AppendMerged(*group.mesh, cache.Vertices(group.sources[i], group.mesh, group.instances[i]),
                             out);
            batch.instances += group.instances.size();
            groups.erase(it);
        }
        batch.indexCount = out.mergedIndices.size() - batch.firstIndex;
        out.merged.push_back(batch);
    }
}

template <class Instance>
void LayOutGroups(BatchGroups<Instance>& groups, bool skinned, std::vector<Instance>& instances,
                  std::vector<Batch>& opaque) {
    for (auto& [key, group] : groups) {
        opaque.push_back({skinned, key.mesh, group.material, instances.size(), group.instances.size()});
        instances.insert(instances.end(), group.instances.begin(), group.instances.end());
    }
}

}  // namespace

FrameLight FrameBuilder::ReadLight(bool shadowsAvailable) {
    FrameLight out;
    Light* light = Light::GetMain();
    if (light == nullptr) {
        out.direction = SafeNormalize(Vector3(0.3f, -1.0f, 0.45f));
        return out;
    }
    out.direction = light->GetDirection();
    float k = light->GetIntensity();
    const Color& c = light->GetColor();
    out.color = {c.r * k, c.g * k, c.b * k, 1.0f};
    out.ambient = light->GetAmbientColor();
    out.shadows = light->GetShadows() && shadowsAvailable;
    out.shadowStrength = std::clamp(light->GetShadowStrength(), 0.0f, 1.0f);
    out.shadowDistance = std::max(1.0f, light->GetShadowDistance());
    return out;
}

Matrix4x4 FrameBuilder::ShadowViewProj(const Camera& camera, const FrameLight& light, Vector3& eye) {
    const float distance = light.shadowDistance;
    const Vector3& lightDir = light.direction;
    const Transform& ct = camera.GetTransform();
    // Centre the shadowed square a little ahead of the camera, where the action is.
    Vector3 focus = ct.GetPosition() + ct.GetForward() * (distance * 0.45f);
    Vector3 up = std::abs(lightDir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    float half = distance * 0.5f;
    eye = focus - lightDir * (distance * 2.0f);
    Matrix4x4 view = glm::lookAtLH(eye, focus, up);
    // Snap the focus to whole shadow texels so edges do not crawl as the camera moves.
    float texel = (2.0f * half) / kShadowMapSize;
    Vector4 origin = view * Vector4(0, 0, 0, 1);
    Matrix4x4 snap =
        glm::translate(Matrix4x4(1.0f), Vector3(std::round(origin.x / texel) * texel - origin.x,
                                                std::round(origin.y / texel) * texel - origin.y, 0.0f));
    Matrix4x4 proj = glm::orthoLH_NO(-half, half, -half, half, 0.1f, distance * 4.0f);
    return proj * snap * view;
}

void FrameBuilder::CollectBones() {
    m_BoneData.clear();
    m_Skins.clear();
    for (SkinnedMeshRenderer* r : RenderRegistry<SkinnedMeshRenderer>::Items()) {
        if (!r->IsActiveAndEnabled())
            continue;
        const auto& bones = r->GetBones();
        if (bones.size() < 2)
            continue;
        const auto& mesh = r->GetMesh();
        const auto& shadowMesh = r->GetShadowMesh();
        m_BoneMatrices.clear();
        Vector3 lo(1e30f), hi(-1e30f);
        float scale = 0.0f;
        // A chain laid through a pose hands over its matrices without a visit to each bone.
        const TransformPose* pose = bones.front()->GetPose();
        const Matrix4x4* posed = pose != nullptr && pose->Drives(bones) ? pose->GetMatrices() : nullptr;
        if (posed == nullptr) {
            for (Transform* bone : bones)
                m_BoneMatrices.push_back(bone->GetLocalToWorldMatrix());
            posed = m_BoneMatrices.data();
        }
        const std::span<const Matrix4x4> matrices(posed, bones.size());
        for (const Matrix4x4& m : matrices) {
            Vector3 p(m[3]);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            scale = std::max({scale, glm::length(Vector3(m[0])), glm::length(Vector3(m[1]))});
        }
        // Blending the matrices equals blending the skinned points (the blend is linear), and
        // doing it once a ring here halves the texture reads of every vertex.
        auto pushFrames = [&](const SkinnedMeshData& data) {
            const size_t at = m_BoneData.size();
            int last = static_cast<int>(matrices.size()) - 1;
            // Sized once and written in place: only the three rows sent are blended.
            m_BoneData.resize(at + 3 * data.frameBones.size());
            Vector4* out = m_BoneData.data() + at;
            for (float b : data.frameBones) {
                int k = std::clamp(static_cast<int>(std::floor(b)), 0, last);
                int k1 = std::min(k + 1, last);
                float f = std::clamp(b - static_cast<float>(k), 0.0f, 1.0f);
                const Matrix4x4& a = matrices[static_cast<size_t>(k)];
                const Matrix4x4& c = matrices[static_cast<size_t>(k1)];
                const float g = 1.0f - f;
                for (int row = 0; row < 3; ++row, ++out)
                    *out = Vector4(a[0][row] * g + c[0][row] * f, a[1][row] * g + c[1][row] * f,
                                   a[2][row] * g + c[2][row] * f, a[3][row] * g + c[3][row] * f);
            }
            return static_cast<int>(at / 3);
        };
        int firstFrame = pushFrames(*mesh);
        int firstShadowFrame = shadowMesh == mesh ? firstFrame : pushFrames(*shadowMesh);
        // Suckers bulge a little beyond the start radius.
        float thickness =
            std::max(r->GetTubeParams().radiusStart, r->GetTubeParams().radiusEnd) * 1.5f * scale;
        m_Skins.push_back({r, mesh.get(), shadowMesh.get(), firstFrame, firstShadowFrame, (lo + hi) * 0.5f,
                           glm::length(hi - lo) * 0.5f + thickness, thickness / 1.5f});
    }
}

void FrameBuilder::BuildBatches(PassLists& out, const Camera* camera, const Matrix4x4& viewProj,
                                const Vector3& cameraPos, bool shadowCasters) {
    out.meshInstances.clear();
    out.skinInstances.clear();
    out.opaque.clear();
    out.transparent.clear();
    out.mergedVertices.clear();
    out.mergedIndices.clear();
    out.merged.clear();
    out.quadVertices.clear();  // a camera's quads come after, from BuildQuads
    int mask = camera ? camera->GetCullingMask() : -1;
    auto planes = FrustumPlanes(viewProj);
    Vector3 forward = camera ? camera->GetTransform().GetForward() : Vector3(0, 0, 1);
    // Pixels covered by one world unit at distance one (perspective cameras only).
    float pixelsPerUnitAtOne = 0.0f;
    if (camera && !camera->GetOrthographic()) {
        pixelsPerUnitAtOne =
            camera->GetPixelRect().w * 0.5f /
            std::tan(std::clamp(camera->GetEffectiveFieldOfView(), 1.0f, 179.0f) * kDeg2Rad * 0.5f);
    }

    // Opaque instances grouped by batch key: collect, then lay out contiguously.
    BatchGroups<MeshInstance> groups;
    for (MeshRenderer* r : RenderRegistry<MeshRenderer>::Items()) {
        if (!r->IsActiveAndEnabled())
            continue;
        if (((mask >> r->GetGameObject().GetLayer()) & 1) == 0)
            continue;
        if (shadowCasters && !r->GetCastShadows())
            continue;
        Vector3 drawScale;
        const auto& data = r->GetDrawMesh(drawScale);
        if (data->indices.empty())
            continue;
        const Material& material = r->GetResolvedMaterial();
        if (shadowCasters && material.transparent)
            continue;
        const MeshRenderer::DrawPose& pose = r->GetDrawPose();
        const Matrix4x4& model = pose.model;
        const RenderBounds& world = pose.world;
        // Shadow casters are culled against the light's box: nothing outside it reaches the map.
        if (!SphereVisible(planes, world.center, glm::length(world.extents)))
            continue;
        MeshInstance inst{model, Tint(r->GetColor(), material.color),
                          UVTransform(material, r->GetTextureScale(), r->GetTextureOffset()),
                          ShadingOf(material, r->GetReceiveShadows())};
        if (material.transparent && !shadowCasters) {
            TransparentItem item{ItemKind::Mesh};
            item.depth = glm::dot(world.center - cameraPos, forward);
            item.lo = world.center - world.extents;
            item.hi = world.center + world.extents;
            item.batch = {false, data.get(), &material, out.meshInstances.size(), 1};
            out.meshInstances.push_back(inst);
            out.transparent.push_back(item);
            continue;
        }
        auto& group = groups[BatchKey(data.get(), material, shadowCasters)];
        if (group.material == nullptr) {
            group.material = &material;
            group.mesh = data;
        }
        group.instances.push_back(inst);
        group.sources.push_back(r);
    }
    MergeSmallMeshes(groups, m_MergedCache, out);
    LayOutGroups(groups, false, out.meshInstances, out.opaque);

    BatchGroups<SkinInstance> skinGroups;
    for (const SkinEntry& s : m_Skins) {
        SkinnedMeshRenderer* r = s.renderer;
        if (((mask >> r->GetGameObject().GetLayer()) & 1) == 0)
            continue;
        if (shadowCasters && !r->GetCastShadows())
            continue;
        if (!SphereVisible(planes, s.center, s.radius))
            continue;
        const Material& material = r->GetResolvedMaterial();
        if (shadowCasters && material.transparent)
            continue;
        SkinInstance inst{Tint(r->GetColor(), material.color),
                          UVTransform(material, r->GetTextureScale(), Vector2(0.0f)),
                          Vector4(static_cast<float>(s.firstFrame), 0, 0, 0), ShadingOf(material, true)};
        if (material.transparent && !shadowCasters) {
            TransparentItem item{ItemKind::Skinned};
            item.depth = glm::dot(s.center - cameraPos, forward);
            item.lo = s.center - Vector3(s.radius);
            item.hi = s.center + Vector3(s.radius);
            item.batch = {true, s.mesh, &material, out.skinInstances.size(), 1};
            out.skinInstances.push_back(inst);
            out.transparent.push_back(item);
            continue;
        }
        // Tubes only a few pixels thick on screen get the coarse shadow tube: same outline, a
        // quarter of the triangles.
        const SkinnedMeshData* drawn = s.mesh;
        if (shadowCasters ||
            (pixelsPerUnitAtOne > 0.0f &&
             s.thickness * pixelsPerUnitAtOne <
                 kCoarseTubePixels * std::max(0.01f, glm::dot(s.center - cameraPos, forward))))
            drawn = s.shadowMesh;
        if (drawn != s.mesh)
            inst.bones.x = static_cast<float>(s.firstShadowFrame);
        auto& group = skinGroups[BatchKey(drawn, material, shadowCasters)];
        if (group.material == nullptr)
            group.material = &material;
        group.instances.push_back(inst);
    }
    LayOutGroups(skinGroups, true, out.skinInstances, out.opaque);
}

namespace {

constexpr float kFar = 1e30f;

// The rectangle (min xy, max zw) a world box covers in normalised device coordinates; all of
// the plane when a corner is behind the eye.
Vector4 ScreenRect(const Matrix4x4& viewProj, const Vector3& lo, const Vector3& hi) {
    Vector4 r(kFar, kFar, -kFar, -kFar);
    for (int i = 0; i < 8; ++i) {
        const Vector3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vector4 c = viewProj * Vector4(p, 1.0f);
        if (c.w <= 1e-4f)
            return {-kFar, -kFar, kFar, kFar};
        r = {std::min(r.x, c.x / c.w), std::min(r.y, c.y / c.w), std::max(r.z, c.x / c.w),
             std::max(r.w, c.y / c.w)};
    }
    return r;
}

bool Overlap(const Vector4& a, const Vector4& b) {
    return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

/// The style of the item that starts a run (see QuadVertex).
float FirstStyle(const TransparentItem& item) {
    if (item.kind != ItemKind::Quads)
        return 0.0f;
    if (item.round)
        return 2.0f;
    return item.texture.kind == TextureRef::Kind::White ? 3.0f : 0.0f;
}

/// A run of transparent items drawn as one: for quads, up to two textures (round dots and
/// untextured quads need none, so they join any run),
/// blended by alpha or added, each quad as its own (quads are drawn premultiplied, which does both).
struct TransparentRun {
    std::vector<size_t> items;
    TransparentItem head{ItemKind::Mesh};
    bool textured = false, secondTextured = false;

    /// The style the item's vertices take in this run (see QuadVertex), or -1 when it cannot join.
    float StyleFor(const TransparentItem& item) const {
        if (item.kind != head.kind)
            return -1.0f;
        if (item.kind != ItemKind::Quads) {
            return BatchKey(item.batch.mesh, *item.batch.material, false) ==
                           BatchKey(head.batch.mesh, *head.batch.material, false)
                       ? 0.0f
                       : -1.0f;
        }
        if (const float own = FirstStyle(item); own != 0.0f)
            return own;  // samples none of the run's textures
        if (!textured || item.texture == head.texture)
            return 0.0f;
        if (!secondTextured || item.texture == head.secondTexture)
            return 1.0f;
        return -1.0f;
    }
    void Add(size_t index, const TransparentItem& item, float style) {
        if (items.empty())
            head = item;
        items.push_back(index);
        if (item.kind != ItemKind::Quads || item.round)
            return;
        if (style == 0.0f && !textured) {
            head.texture = item.texture;
            textured = true;
        } else if (style == 1.0f && !secondTextured) {
            head.secondTexture = item.texture;
            secondTextured = true;
        }
    }
};

Vector4 ItemRect(const TransparentItem& item, const std::vector<QuadVertex>& quads,
                 const Matrix4x4& viewProj) {
    if (item.kind != ItemKind::Quads)
        return ScreenRect(viewProj, item.lo, item.hi);
    Vector3 lo(kFar), hi(-kFar);
    for (size_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
        lo = glm::min(lo, quads[v].position);
        hi = glm::max(hi, quads[v].position);
    }
    return ScreenRect(viewProj, lo, hi);
}

template <class Instance>
void AppendCopy(std::vector<Instance>& instances, size_t index) {
    const Instance copy = instances[index];
    instances.push_back(copy);
}

}  // namespace

// Their instances and vertices are copied into draw order so each merged run is contiguous.
void FrameBuilder::SortTransparent(PassLists& out, const Matrix4x4& viewProj) {
    auto& transparent = out.transparent;
    if (transparent.empty())
        return;
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
    // Runs of items in draw order; each item's screen rectangle and style in its run.
    std::vector<TransparentRun> runs;
    std::vector<Vector4> rects(transparent.size());
    std::vector<float> styles(transparent.size(), 0.0f);
    auto covers = [&](const TransparentRun& run, const Vector4& rect) {
        return std::any_of(run.items.begin(), run.items.end(),
                           [&](size_t j) { return Overlap(rects[j], rect); });
    };
    for (size_t i = 0; i < transparent.size(); ++i) {
        const TransparentItem& item = transparent[i];
        rects[i] = ItemRect(item, out.quadVertices, viewProj);
        size_t target = runs.size();
        for (size_t k = runs.size(); k-- > 0;) {
            const float style = runs[k].StyleFor(item);
            if (style >= 0.0f) {
                target = k;
                styles[i] = style;
                break;
            }
            if (covers(runs[k], rects[i]))
                break;
        }
        if (target == runs.size()) {
            runs.emplace_back();
            styles[i] = FirstStyle(item);
        }
        runs[target].Add(i, item, styles[i]);
    }
    std::vector<TransparentItem> merged;
    std::vector<QuadVertex> sortedQuads;
    sortedQuads.reserve(out.quadVertices.size());
    for (const TransparentRun& run : runs) {
        TransparentItem m = run.head;
        m.firstVertex = sortedQuads.size();
        m.vertexCount = 0;
        m.batch.first = m.kind == ItemKind::Mesh ? out.meshInstances.size() : out.skinInstances.size();
        m.batch.count = 0;
        for (size_t i : run.items) {
            const TransparentItem& item = transparent[i];
            if (item.kind == ItemKind::Quads) {
                const size_t from = sortedQuads.size();
                const auto begin = out.quadVertices.begin() + static_cast<std::ptrdiff_t>(item.firstVertex);
                sortedQuads.insert(sortedQuads.end(), begin,
                                   begin + static_cast<std::ptrdiff_t>(item.vertexCount));
                const float style = styles[i] + (item.additive ? kAdditiveStyle : 0.0f);
                for (size_t v = from; v < sortedQuads.size(); ++v)
                    sortedQuads[v].style = style;
                m.vertexCount += item.vertexCount;
            } else if (item.kind == ItemKind::Mesh) {
                AppendCopy(out.meshInstances, item.batch.first);
                ++m.batch.count;
            } else {
                AppendCopy(out.skinInstances, item.batch.first);
                ++m.batch.count;
            }
        }
        merged.push_back(m);
    }
    transparent.swap(merged);
    out.quadVertices.swap(sortedQuads);
}

namespace {

bool Untextured(const DrawCommand2D& c) {
    return c.texture == 0 && !c.alphaTexture;
}

// Gives the kind-0 triangles of c another kind (see Vertex2D::shape).
void MarkKind(DrawList2D& list, const DrawCommand2D& c, float kind) {
    const size_t indexCount = list.indices.size();
    if (c.firstIndex >= indexCount)
        return;
    const size_t end = std::min<size_t>(indexCount, size_t{c.firstIndex} + c.indexCount);
    for (size_t i = c.firstIndex; i < end; ++i) {
        const uint32_t v = list.indices[i];
        if (v < list.vertices.size() && list.vertices[v].shape.x == 0.0f)
            list.vertices[v].shape.x = kind;
    }
}

// Whether next can be drawn by run, and if so makes run draw it: an untextured command goes with
// any texture, a textured one takes the run's first texture or its free or matching second one.
bool Join(DrawList2D& list, DrawCommand2D& run, const DrawCommand2D& next) {
    if (next.clip != run.clip || (run.clip && next.clipRect != run.clipRect) ||
        next.firstIndex != run.firstIndex + run.indexCount)
        return false;
    if (Untextured(run)) {
        run.texture = next.texture;
        run.alphaTexture = next.alphaTexture;
    } else if (!Untextured(next) && next.texture != run.texture) {
        if (next.alphaTexture != run.alphaTexture ||
            (run.secondTexture != 0 && run.secondTexture != next.texture))
            return false;
        run.secondTexture = next.texture;
        MarkKind(list, next, 4.0f);
    }
    run.indexCount += next.indexCount;
    return true;
}

}  // namespace

std::vector<DrawCommand2D> FrameBuilder::MergeOverlay(DrawList2D& list) {
    const auto& cmds = list.commands;
    const size_t indexCount = list.indices.size();
    // Untextured triangles draw as their colour whatever texture is bound.
    for (const DrawCommand2D& c : cmds) {
        if (Untextured(c))
            MarkKind(list, c, 3.0f);
    }
    std::vector<DrawCommand2D> merged;
    for (size_t i = 0; i < cmds.size();) {
        // Neighbours that continue each other's indices under one clip are one draw with up to two
        // textures.
        DrawCommand2D c = cmds[i];
        size_t j = i + 1;
        while (j < cmds.size() && Join(list, c, cmds[j]))
            ++j;
        i = j;
        if (c.indexCount == 0 || c.firstIndex >= indexCount)
            continue;
        c.indexCount = std::min<uint32_t>(c.indexCount, static_cast<uint32_t>(indexCount - c.firstIndex));
        merged.push_back(c);
    }
    return merged;
}

}  // namespace engine::detail
