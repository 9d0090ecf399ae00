/*
 * Derives everything drawable on demand: GetBones finds the chain, GetTubeParams turns its length
 * and the shape fields into parameters, and GetMesh and GetShadowMesh fetch a matching tube from a
 * cache shared by all instances. Setters only store values; the getters compare parameters and
 * replace their mutable caches when these differ. The component is registered while it is enabled.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine {

using Registry = detail::RenderRegistry<SkinnedMeshRenderer>;

SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    Registry::Remove(this);
}

void SkinnedMeshRenderer::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Bones", m_Bones);
    v("FirstBone", m_FirstBone);
    v("RadiusStart", m_RadiusStart);
    v("RadiusEnd", m_RadiusEnd);
    v("Rings", m_Rings);
    v("Sides", m_Sides);
    v("Suckers", m_Suckers);
    v("SuckerHeight", m_SuckerHeight);
    v("Material", m_Material.NameForVisit());
    v("Color", m_Color);
    v("TextureScale", m_TextureScale);
    v("CastShadows", m_CastShadows);
}

void SkinnedMeshRenderer::OnEnable() {
    Registry::Add(this);
}
void SkinnedMeshRenderer::OnDisable() {
    Registry::Remove(this);
}

// No child count equals -1, so the next GetBones rebuilds the list even if the root is the same.
void SkinnedMeshRenderer::SetBonesRoot(Transform* root) {
    m_Bones = root;
    m_BoneListChildCount = -1;
}

void SkinnedMeshRenderer::SetTubeShape(float radiusStart, float radiusEnd, int rings, int sides) {
    m_RadiusStart = radiusStart;
    m_RadiusEnd = radiusEnd;
    m_Rings = rings;
    m_Sides = sides;
}

void SkinnedMeshRenderer::SetSuckers(int count, float height) {
    m_Suckers = count;
    m_SuckerHeight = height;
}

// The returned reference is to the cached list, which a later call may refill in place.
const std::vector<Transform*>& SkinnedMeshRenderer::GetBones() const {
    const Transform* root = m_Bones ? m_Bones.Get() : &GetTransform();
    // Cheap staleness check: the root or its child count changed.
    if (root == m_BoneListRoot && root->GetChildCount() == m_BoneListChildCount)
        return m_BoneList;
    m_BoneList.clear();
    m_BoneListRoot = root;
    m_BoneListChildCount = root->GetChildCount();
    // A single child means a nested chain, followed through each first child: root > A > B > C
    // with FirstBone 1 gives B, C. With several children they are the bones themselves, so
    // FirstBone 2 of five gives the last three.
    if (root->GetChildCount() == 1) {
        for (Transform* t = root->GetChild(0); t != nullptr;
             t = t->GetChildCount() > 0 ? t->GetChild(0) : nullptr) {
            m_BoneList.push_back(t);
        }
        // Clamped to the chain's length, so a FirstBone past the end leaves an empty list.
        if (m_FirstBone > 0)
            m_BoneList.erase(
                m_BoneList.begin(),
                m_BoneList.begin() + std::min<size_t>(m_BoneList.size(), static_cast<size_t>(m_FirstBone)));
    } else {
        for (int i = std::max(0, m_FirstBone); i < root->GetChildCount(); ++i)
            m_BoneList.push_back(root->GetChild(i));
    }
    return m_BoneList;
}

SkinnedTubeParams SkinnedMeshRenderer::GetTubeParams() const {
    SkinnedTubeParams p;
    p.bones = static_cast<int>(GetBones().size());
    p.rings = m_Rings;
    p.sides = m_Sides;
    p.radiusStart = m_RadiusStart;
    p.radiusEnd = m_RadiusEnd;
    p.suckers = m_Suckers;
    p.suckerHeight = m_SuckerHeight;
    return p;
}

namespace {

// Equal parameters give the same mesh object, which is what lets equal tubes share one. The static
// map holds its own reference, so a mesh stays alive after its last renderer is gone. Floats are
// compared exactly: a radius that changes every frame would build and keep a new mesh each time.
std::shared_ptr<const SkinnedMeshData> SharedTube(const SkinnedTubeParams& params) {
    using Key = std::tuple<int, int, int, float, float, int, float>;
    static std::map<Key, std::shared_ptr<const SkinnedMeshData>> cache;
    Key key{params.bones,     params.rings,   params.sides,       params.radiusStart,
            params.radiusEnd, params.suckers, params.suckerHeight};
    auto it = cache.find(key);
    if (it == cache.end()) {
        it = cache
                 .emplace(key,
                          std::make_shared<const SkinnedMeshData>(MeshPrimitives::BuildSkinnedTube(params)))
                 .first;
    }
    return it->second;
}

}  // namespace

// Comparing with the last built parameters avoids the map lookup while the shape is unchanged. The
// reference is to the member, so copy the pointer to keep a mesh across a shape change.
const std::shared_ptr<const SkinnedMeshData>& SkinnedMeshRenderer::GetMesh() const {
    SkinnedTubeParams params = GetTubeParams();
    if (!m_MeshData || !(params == m_BuiltParams)) {
        m_MeshData = SharedTube(params);
        m_BuiltParams = params;
    }
    return m_MeshData;
}

// The default 16 rings and 10 sides become 8 and 5; the floors of 2 and 4 stop small tubes from
// collapsing, so 6 sides give 4 and not 3. The bone count is left alone, so both meshes are built
// for the same chain.
const std::shared_ptr<const SkinnedMeshData>& SkinnedMeshRenderer::GetShadowMesh() const {
    SkinnedTubeParams params = GetTubeParams();
    params.rings = std::max(2, params.rings / 2);
    params.sides = std::max(4, params.sides / 2);
    params.suckers = 0;
    if (!m_ShadowMeshData || !(params == m_ShadowBuiltParams)) {
        m_ShadowMeshData = SharedTube(params);
        m_ShadowBuiltParams = params;
    }
    return m_ShadowMeshData;
}

// Bone positions alone would leave out the tube's thickness, so the box grows on every axis by the
// start radius times the largest bone scale: 0.2 at scale 3 adds 0.6. Without bones it is an empty
// box at the object's position.
RenderBounds SkinnedMeshRenderer::GetBounds() const {
    const auto& bones = GetBones();
    if (bones.empty())
        return {GetTransform().GetPosition(), Vector3(0.0f)};
    RenderBounds b{bones[0]->GetPosition(), Vector3(0.0f)};
    float pad = 0.0f;
    for (Transform* t : bones) {
        b.Encapsulate(t->GetPosition());
        pad = std::max(pad, m_RadiusStart *
                                std::max({t->GetLossyScale().x, t->GetLossyScale().y, t->GetLossyScale().z}));
    }
    b.extents += Vector3(pad);
    return b;
}

}  // namespace engine
