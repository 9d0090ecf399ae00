#include "engine/render/detail/FrameBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

using Planes = std::array<Vector4, 6>;

Planes FrustumPlanes(const Matrix4x4& vp) {
    Matrix4x4 t = glm::transpose(vp);
    Planes planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes)
        p /= std::max(1e-6f, glm::length(Vector3(p)));
    return planes;
}

bool SphereVisible(const Vector4* planes, const Vector3& c, float r) {
    for (int i = 0; i < 6; ++i) {
        const Vector4& p = planes[i];
        if (glm::dot(Vector3(p), c) + p.w < -r)
            return false;
    }
    return true;
}

// The three rows sent of a * (1 - f) + c * f, column by column and then turned into rows.
void BlendRows(const Matrix4x4& a, const Matrix4x4& c, float f, Vector4* out) {
    const float g = 1.0f - f;
#if defined(__SSE__)
    const __m128 gs = _mm_set1_ps(g), fs = _mm_set1_ps(f);
    auto column = [&](int i) {
        return _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&a[i][0]), gs), _mm_mul_ps(_mm_loadu_ps(&c[i][0]), fs));
    };
    __m128 c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    _mm_storeu_ps(&out[0].x, c0);
    _mm_storeu_ps(&out[1].x, c1);
    _mm_storeu_ps(&out[2].x, c2);
#else
    const Vector4 c0 = a[0] * g + c[0] * f, c1 = a[1] * g + c[1] * f;
    const Vector4 c2 = a[2] * g + c[2] * f, c3 = a[3] * g + c[3] * f;
    out[0] = Vector4(c0.x, c1.x, c2.x, c3.x);
    out[1] = Vector4(c0.y, c1.y, c2.y, c3.y);
    out[2] = Vector4(c0.z, c1.z, c2.z, c3.z);
#endif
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

// A mesh whose instances in a pass have at most this many vertices together is moved into the
// world on the CPU and drawn with the other small meshes of its texture and culling: a few
// thousand vertices cost less to move than a draw call costs to issue.
constexpr size_t kMergedVerticesPerMesh = 4096;

enum MeshItemFlags : uint32_t {
    kCastsShadows = 1u << 0,
    kResolved = 1u << 1,  // mesh, material and pose read
    kNothingDrawn = 1u << 2,
    kTransparent = 1u << 3,
    kHasInstance = 1u << 4,
};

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
    m_BoneCount = 0;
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
        // A chain laid through a pose hands over its matrices without a visit to each bone.
        const TransformPose* pose = bones.front()->GetPose();
        const Matrix4x4* posed = pose != nullptr && pose->Drives(bones) ? pose->GetMatrices() : nullptr;
        if (posed == nullptr) {
            for (Transform* bone : bones)
                m_BoneMatrices.push_back(bone->GetLocalToWorldMatrix());
            posed = m_BoneMatrices.data();
        }
        const std::span<const Matrix4x4> matrices(posed, bones.size());
        float scale2 = 0.0f;
        for (const Matrix4x4& m : matrices) {
            Vector3 p(m[3]);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            const Vector3 x(m[0]), y(m[1]);
            scale2 = std::max({scale2, glm::dot(x, x), glm::dot(y, y)});
        }
        // The root of the largest square is the largest length: one root a tube.
        const float scale = std::sqrt(scale2);
        // Blending the matrices equals blending the skinned points (the blend is linear), and
        // doing it once a ring here halves the texture reads of every vertex.
        auto pushFrames = [&](const SkinnedMeshData& data) {
            const size_t at = m_BoneCount;
            int last = static_cast<int>(matrices.size()) - 1;
            // Grown, never shrunk, and written in place: only the three rows sent are blended.
            m_BoneCount = at + 3 * data.frameBones.size();
            if (m_BoneData.size() < m_BoneCount)
                m_BoneData.resize(m_BoneCount * 2);
            Vector4* out = m_BoneData.data() + at;
            const float lastBone = static_cast<float>(last);
            for (float b : data.frameBones) {
                // Min and max rather than floor and clamp: no branches, the same bone and weight.
                const int k = static_cast<int>(std::min(std::max(b, 0.0f), lastBone));
                const int k1 = std::min(k + 1, last);
                const float f = std::min(std::max(b - static_cast<float>(k), 0.0f), 1.0f);
                BlendRows(matrices[static_cast<size_t>(k)], matrices[static_cast<size_t>(k1)], f, out);
                out += 3;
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

void FrameBuilder::CollectMeshes(int seenLayers, bool shadowPass) {
    m_Meshes.clear();
    m_Cull.clear();
    const std::vector<MeshRenderer*>& all = RenderRegistry<MeshRenderer>::Items();
    constexpr size_t kAhead = 4;  // renderers read ahead: the walk waits on memory, not on math
    for (size_t k = 0; k < all.size(); ++k) {
        if (k + kAhead < all.size())
            __builtin_prefetch(all[k + kAhead]);
        MeshRenderer* r = all[k];
        if (!r->IsActiveAndEnabled())
            continue;
        m_Meshes.emplace_back().renderer = r;
        MeshCull& cull = m_Cull.emplace_back();
        cull.layer = r->GetGameObject().GetLayer();
        cull.flags = r->GetCastShadows() ? kCastsShadows : 0u;
        // Read now, while the renderer is at hand, when a pass will want it.
        if ((shadowPass && (cull.flags & kCastsShadows) != 0) || ((seenLayers >> cull.layer) & 1) != 0)
            Resolve(static_cast<uint32_t>(m_Meshes.size() - 1));
    }
    if (m_MeshInstances.size() < m_Meshes.size())
        m_MeshInstances.resize(m_Meshes.size());
}

void FrameBuilder::Resolve(uint32_t index) {
    MeshItem& item = m_Meshes[index];
    MeshCull& cull = m_Cull[index];
    cull.flags |= kResolved;
    const MeshRenderer::DrawPose& pose = item.renderer->GetDrawPose();
    if ((*pose.mesh)->indices.empty()) {
        cull.flags |= kNothingDrawn;
        return;
    }
    item.mesh = pose.mesh;
    item.material = &item.renderer->GetResolvedMaterial();
    if (item.material->transparent)
        cull.flags |= kTransparent;
    item.key = BatchKey(pose.mesh->get(), *item.material, false);
    item.model = &pose.model;
    cull.center = pose.world.center;
    cull.radius = glm::length(pose.world.extents);
    item.extents = pose.world.extents;
}

const MeshInstance& FrameBuilder::InstanceOf(uint32_t index) {
    const MeshItem& item = m_Meshes[index];
    MeshInstance& inst = m_MeshInstances[index];
    if ((m_Cull[index].flags & kHasInstance) == 0) {
        m_Cull[index].flags |= kHasInstance;
        const MeshRenderer& r = *item.renderer;
        const Material& material = *item.material;
        inst = {*item.model, Tint(r.GetColor(), material.color),
                UVTransform(material, r.GetTextureScale(), r.GetTextureOffset()),
                ShadingOf(material, r.GetReceiveShadows())};
    }
    return inst;
}

void FrameBuilder::ClearGroups() {
    m_GroupCount = 0;
    m_LastGroup = 0;
}

// Instances of a frame come in runs of one key, and a pass has a few keys: the last group and
// then a short scan find the group without sorting the instances.
void FrameBuilder::AddToGroup(const BatchKey& key, uint32_t index, const Material* material) {
    if (m_LastGroup >= m_GroupCount || !(m_Groups[m_LastGroup].key == key)) {
        m_LastGroup = 0;
        while (m_LastGroup < m_GroupCount && !(m_Groups[m_LastGroup].key == key))
            ++m_LastGroup;
        if (m_LastGroup == m_GroupCount) {
            if (m_GroupCount == m_Groups.size())
                m_Groups.emplace_back();
            Group& fresh = m_Groups[m_GroupCount++];
            fresh.key = key;
            fresh.material = material;
            fresh.members.clear();
            fresh.merged = false;
        }
    }
    m_Groups[m_LastGroup].members.push_back(index);
}

// The groups of the pass by key (keys differ, so the order is total).
void FrameBuilder::SortGroups() {
    m_Order.resize(m_GroupCount);
    for (size_t g = 0; g < m_GroupCount; ++g)
        m_Order[g] = g;
    std::sort(m_Order.begin(), m_Order.end(),
              [&](size_t a, size_t b) { return m_Groups[a].key < m_Groups[b].key; });
}

// The small meshes' groups become merged batches, where at least two of them share a texture
// and culling; their vertices come from the merged-mesh cache.
void FrameBuilder::MergeSmallMeshes(PassLists& out) {
    m_Small.clear();
    for (size_t o = 0; o < m_Order.size(); ++o) {
        const Group& group = m_Groups[m_Order[o]];
        const MeshData& mesh = **m_Meshes[group.members.front()].mesh;
        if (mesh.vertices.size() * group.members.size() <= kMergedVerticesPerMesh)
            m_Small.push_back(o);
    }
    // By state, in key order within a state.
    auto group = [&](size_t o) -> Group& { return m_Groups[m_Order[o]]; };
    std::sort(m_Small.begin(), m_Small.end(), [&](size_t a, size_t b) {
        const int c = group(a).key.CompareState(group(b).key);
        return c < 0 || (c == 0 && a < b);
    });
    size_t firstIndex = 0;
    for (size_t s = 0; s < m_Small.size();) {
        size_t t = s + 1;
        while (t < m_Small.size() && group(m_Small[t]).key.CompareState(group(m_Small[s]).key) == 0)
            ++t;
        if (t - s >= 2) {
            MergedBatch batch{group(m_Small[s]).material, firstIndex, 0, 0};
            for (size_t k = s; k < t; ++k) {
                Group& member = group(m_Small[k]);
                member.merged = true;
                for (const uint32_t index : member.members) {
                    MeshItem& item = m_Meshes[index];
                    const std::shared_ptr<const MeshData>& mesh = *item.mesh;
                    const MeshInstance& inst = m_MeshInstances[index];
                    // Asked once a frame: the other passes take what the first one got.
                    if (item.world == nullptr)
                        item.world = &m_MergedCache.Vertices(item.renderer, mesh, inst);
                    out.mergedPieces.push_back({*item.world, mesh->indices, &inst});
                    batch.indexCount += mesh->indices.size();
                }
                batch.instances += member.members.size();
            }
            firstIndex += batch.indexCount;
            out.merged.push_back(batch);
        }
        s = t;
    }
}

template <class Instance>
void FrameBuilder::LayOutGroups(bool skinned, const Instance* instances, std::vector<Instance>& out,
                                std::vector<Batch>& opaque) const {
    for (size_t g : m_Order) {
        const Group& group = m_Groups[g];
        if (group.merged)
            continue;
        opaque.push_back({skinned, group.key.mesh, group.material, out.size(), group.members.size()});
        for (const uint32_t index : group.members)
            out.push_back(instances[index]);
    }
}

void FrameBuilder::CollectOpaqueMeshes(PassLists& out, int mask, const Vector4* planes,
                                       const Vector3& cameraPos, const Vector3& forward, bool shadowCasters) {
    ClearGroups();
    for (uint32_t i = 0; i < m_Cull.size(); ++i) {
        const MeshCull& c = m_Cull[i];
        if (((mask >> c.layer) & 1) == 0)
            continue;
        if (shadowCasters && (c.flags & kCastsShadows) == 0)
            continue;
        if ((c.flags & kResolved) == 0)
            Resolve(i);
        if ((c.flags & kNothingDrawn) != 0)
            continue;
        const bool transparent = (c.flags & kTransparent) != 0;
        if (shadowCasters && transparent)
            continue;
        // Shadow casters are culled against the light's box: nothing outside it reaches the map.
        if (!SphereVisible(planes, c.center, c.radius))
            continue;
        const MeshInstance& inst = InstanceOf(i);
        const MeshItem& m = m_Meshes[i];
        if (transparent && !shadowCasters) {
            TransparentItem item{ItemKind::Mesh};
            item.depth = glm::dot(c.center - cameraPos, forward);
            item.lo = c.center - m.extents;
            item.hi = c.center + m.extents;
            item.batch = {false, m.mesh->get(), m.material, out.meshInstances.size(), 1};
            out.meshInstances.push_back(inst);
            out.transparent.push_back(item);
            continue;
        }
        AddToGroup(shadowCasters ? BatchKey::DepthOnly(m.mesh->get()) : m.key, i, m.material);
    }
    SortGroups();
    MergeSmallMeshes(out);
    LayOutGroups(false, m_MeshInstances.data(), out.meshInstances, out.opaque);
}

void FrameBuilder::CollectOpaqueSkins(PassLists& out, int mask, const Vector4* planes,
                                      const Vector3& cameraPos, const Vector3& forward,
                                      float pixelsPerUnitAtOne, bool shadowCasters) {
    ClearGroups();
    m_PendingSkins.clear();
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
        AddToGroup(BatchKey(drawn, material, shadowCasters), static_cast<uint32_t>(m_PendingSkins.size()),
                   &material);
        m_PendingSkins.push_back(inst);
    }
    SortGroups();
    LayOutGroups(true, m_PendingSkins.data(), out.skinInstances, out.opaque);
}

void FrameBuilder::BuildBatches(PassLists& out, const Camera* camera, const Matrix4x4& viewProj,
                                const Vector3& cameraPos, bool shadowCasters) {
    out.meshInstances.clear();
    out.skinInstances.clear();
    out.opaque.clear();
    out.transparent.clear();
    out.mergedPieces.clear();
    out.merged.clear();
    out.quadVertices.clear();  // a camera's quads come after, from BuildQuads
    const int mask = camera ? camera->GetCullingMask() : -1;
    const Planes planes = FrustumPlanes(viewProj);
    const Vector3 forward = camera ? camera->GetTransform().GetForward() : Vector3(0, 0, 1);
    // Pixels covered by one world unit at distance one (perspective cameras only).
    float pixelsPerUnitAtOne = 0.0f;
    if (camera && !camera->GetOrthographic()) {
        pixelsPerUnitAtOne =
            camera->GetPixelRect().w * 0.5f /
            std::tan(std::clamp(camera->GetEffectiveFieldOfView(), 1.0f, 179.0f) * kDeg2Rad * 0.5f);
    }
    CollectOpaqueMeshes(out, mask, planes.data(), cameraPos, forward, shadowCasters);
    CollectOpaqueSkins(out, mask, planes.data(), cameraPos, forward, pixelsPerUnitAtOne, shadowCasters);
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

struct FrameBuilder::SortScratch {
    std::vector<TransparentRun> runs;  // the first runCount are this pass's
    size_t runCount = 0;
    std::vector<Vector4> rects;
    std::vector<float> styles;
    std::vector<TransparentItem> merged;
    std::vector<QuadVertex> quads;

    TransparentRun& NewRun() {
        if (runCount == runs.size())
            runs.emplace_back();
        TransparentRun& run = runs[runCount++];
        run.items.clear();
        run.head = TransparentItem{ItemKind::Mesh};
        run.textured = run.secondTextured = false;
        return run;
    }
};

FrameBuilder::FrameBuilder() : m_Sort(std::make_unique<SortScratch>()) {}
FrameBuilder::~FrameBuilder() = default;

// Their instances and vertices are copied into draw order so each merged run is contiguous.
void FrameBuilder::SortTransparent(PassLists& out, const Matrix4x4& viewProj) {
    auto& transparent = out.transparent;
    if (transparent.empty())
        return;
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
    // Runs of items in draw order; each item's screen rectangle and style in its run.
    SortScratch& scratch = *m_Sort;
    std::vector<TransparentRun>& runs = scratch.runs;
    scratch.runCount = 0;
    std::vector<Vector4>& rects = scratch.rects;
    std::vector<float>& styles = scratch.styles;
    rects.resize(transparent.size());
    styles.assign(transparent.size(), 0.0f);
    auto covers = [&](const TransparentRun& run, const Vector4& rect) {
        return std::any_of(run.items.begin(), run.items.end(),
                           [&](size_t j) { return Overlap(rects[j], rect); });
    };
    for (size_t i = 0; i < transparent.size(); ++i) {
        const TransparentItem& item = transparent[i];
        rects[i] = ItemRect(item, out.quadVertices, viewProj);
        size_t target = scratch.runCount;
        for (size_t k = scratch.runCount; k-- > 0;) {
            const float style = runs[k].StyleFor(item);
            if (style >= 0.0f) {
                target = k;
                styles[i] = style;
                break;
            }
            if (covers(runs[k], rects[i]))
                break;
        }
        if (target == scratch.runCount) {
            scratch.NewRun();
            styles[i] = FirstStyle(item);
        }
        runs[target].Add(i, item, styles[i]);
    }
    std::vector<TransparentItem>& merged = scratch.merged;
    std::vector<QuadVertex>& sortedQuads = scratch.quads;
    merged.clear();
    sortedQuads.clear();
    sortedQuads.reserve(out.quadVertices.size());
    for (size_t r = 0; r < scratch.runCount; ++r) {
        const TransparentRun& run = runs[r];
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
    // The pass takes the sorted lists; its old ones are the next pass's scratch.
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
