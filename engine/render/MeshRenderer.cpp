#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine {

using Registry = detail::RenderRegistry<MeshRenderer>;

MeshRenderer::~MeshRenderer() {
    Registry::Remove(this);
}

void MeshRenderer::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    m_MeshStale = true;  // a visit may write the mesh's fields
    v("Mesh", m_Mesh);
    v("Size", m_Size);
    v("Segments", m_Segments);
    v("Radius", m_Radius);
    v("Material", m_Material.NameForVisit());
    v("Color", m_Color);
    v("TextureScale", m_TextureScale);
    v("TextureOffset", m_TextureOffset);
    v("CastShadows", m_CastShadows);
    v("ReceiveShadows", m_ReceiveShadows);
}

void MeshRenderer::OnEnable() {
    Registry::Add(this);
}
void MeshRenderer::OnDisable() {
    Registry::Remove(this);
}

void MeshRenderer::SetMesh(const std::string& primitive, const MeshParams& params) {
    m_Mesh = primitive;
    m_Size = params.size;
    m_Segments = params.segments;
    m_Radius = params.radius;
    m_MeshStale = true;
}

// The mesh drawn for m_Mesh at params, from find (MeshPrimitives::Get, or Find, which gives null
// for a mesh not built yet); false, and nothing taken, on a null.
template <class FindMesh>
bool MeshRenderer::TakeMesh(const MeshParams& params, FindMesh&& find) const {
    const bool linear = MeshPrimitives::ScalesLinearly(m_Mesh);
    MeshParams drawn = params;
    if (linear)
        drawn.size = Vector3(1.0f);
    std::shared_ptr<const MeshData> draw = find(m_Mesh, drawn);
    if (!draw)
        return false;
    m_BuiltName = m_Mesh;
    m_BuiltParams = params;
    m_DrawMesh = std::move(draw);
    // Sizes are many (an arena's hills and trees each have their own): the mesh at this size is
    // made only when asked for, as drawing and bounds do without it.
    m_MeshData = linear ? nullptr : m_DrawMesh;
    m_DrawScale = linear ? params.size : Vector3(1.0f);
    return true;
}

void MeshRenderer::RefreshMesh() const {
    if (!m_MeshStale && m_DrawMesh)
        return;
    m_MeshStale = false;
    MeshParams params = GetMeshParams();
    if (m_DrawMesh && m_BuiltName == m_Mesh && m_BuiltParams == params)
        return;
    if (m_BuiltName != m_Mesh && !MeshPrimitives::IsKnown(m_Mesh))
        Log::Error("MeshRenderer on \"" + GetGameObject().GetName() + "\": unknown mesh \"" + m_Mesh + "\"");
    TakeMesh(params, &MeshPrimitives::Get);
}

const std::shared_ptr<const MeshData>& MeshRenderer::GetMesh() const {
    RefreshMesh();
    if (!m_MeshData)
        m_MeshData = MeshPrimitives::Get(m_Mesh, m_BuiltParams);
    return m_MeshData;
}

const std::shared_ptr<const MeshData>& MeshRenderer::GetDrawMesh(Vector3& drawScale) const {
    RefreshMesh();
    drawScale = m_DrawScale;
    return m_DrawMesh;
}

RenderBounds TransformBounds(const RenderBounds& local, const Matrix4x4& m) {
    Vector3 center = Vector3(m * Vector4(local.center, 1.0f));
    Vector3 e(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 col = Vector3(m[axis]) * local.extents[axis];
        e += glm::abs(col);
    }
    return {center, e};
}

const MeshRenderer::DrawPose& MeshRenderer::GetDrawPose() const {
    Vector3 drawScale;
    const MeshData* mesh = GetDrawMesh(drawScale).get();
    const Transform& t = GetTransform();
    const uint32_t version = t.GetVersion();
    if (mesh != m_PoseMesh || version != m_PoseVersion || drawScale != m_PoseScale) {
        m_PoseMesh = mesh;
        m_PoseVersion = version;
        m_PoseScale = drawScale;
        m_DrawPose.mesh = &m_DrawMesh;
        m_DrawPose.model = t.GetLocalToWorldMatrix();
        if (drawScale != Vector3(1.0f))
            m_DrawPose.model = m_DrawPose.model * glm::scale(Matrix4x4(1.0f), drawScale);
        m_DrawPose.world = mesh != nullptr ? TransformBounds(mesh->bounds, m_DrawPose.model) : RenderBounds{};
    }
    return m_DrawPose;
}

void MeshRenderer::WarmMeshes(const GameObject& root) {
    // Only meshes already built, and only for what will draw: a mesh built here for an object the
    // level switches off as it wakes would be held for the whole level, and no plain load makes it.
    if (!root.IsActiveSelf())
        return;
    for (const MeshRenderer* r : root.GetComponents<MeshRenderer>()) {
        if (r->IsEnabled() && r->m_MeshStale && r->TakeMesh(r->GetMeshParams(), &MeshPrimitives::Find))
            r->m_MeshStale = false;
    }
    for (const Transform* child : root.GetTransform().GetChildren())
        WarmMeshes(child->GetGameObject());
}

RenderBounds MeshRenderer::GetBounds() const {
    RefreshMesh();
    // The box of the mesh at its size itself, not the unit box scaled: scenery is laid out by it,
    // and a rounding apart would move a prop.
    const RenderBounds local =
        m_MeshData ? m_MeshData->bounds : MeshPrimitives::GetBounds(m_Mesh, m_BuiltParams);
    return TransformBounds(local, GetTransform().GetLocalToWorldMatrix());
}

}  // namespace engine
