// MeshRenderer: draws a procedural primitive (box, sphere, ...) with a named material, a tint
// and an optional texture scale of its own. Renderers with the same mesh and material are drawn
// together in one instanced call.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/MaterialRef.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {

class MeshRenderer : public Behaviour {
    POLYPOD_COMPONENT(MeshRenderer)
public:
    ~MeshRenderer() override;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    const std::string& GetMeshName() const { return m_Mesh; }
    void SetMesh(const std::string& primitive, const MeshParams& params);
    void SetMesh(const std::string& primitive) { SetMesh(primitive, GetMeshParams()); }
    MeshParams GetMeshParams() const { return {m_Size, m_Segments, m_Radius}; }
    /// The mesh data at its size (built on first use, shared); empty for an unknown primitive
    /// (logged once).
    const std::shared_ptr<const MeshData>& GetMesh() const;
    /// What is drawn: for primitives that scale linearly (box, sphere, cylinder, ...) a unit
    /// mesh shared by every size, with the size in drawScale, so one instanced call draws all
    /// sizes; otherwise GetMesh() with a scale of one.
    const std::shared_ptr<const MeshData>& GetDrawMesh(Vector3& drawScale) const;

    const std::string& GetMaterial() const { return m_Material.GetName(); }
    void SetMaterial(const std::string& name) { m_Material.SetName(name); }
    /// The material itself, resolved once (and again only when the name or the library changes).
    const Material& GetResolvedMaterial() const { return m_Material.Get(); }
    /// Multiplies the material's colour.
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }
    /// This renderer's own scale of the main texture; (0, 0) uses the material's.
    const Vector2& GetTextureScale() const { return m_TextureScale; }
    void SetTextureScale(const Vector2& s) { m_TextureScale = s; }
    const Vector2& GetTextureOffset() const { return m_TextureOffset; }
    void SetTextureOffset(const Vector2& o) { m_TextureOffset = o; }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool on) { m_CastShadows = on; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool on) { m_ReceiveShadows = on; }

    /// Gives the mesh renderers under root that will draw once it is in the scene (switched on, as
    /// are their objects up to root; awake or not) the meshes they draw when these are built
    /// already, so that their first draw does not look them up: for a copy made frames before it
    /// opens. A mesh not built yet, or unknown (reported by the draw), is left to the draw.
    static void WarmMeshes(const GameObject& root);

    /// World-space box around the mesh (headless too).
    RenderBounds GetBounds() const;

    /// The matrix the draw mesh is drawn with (its draw scale included), its world box, and the
    /// draw mesh itself (as GetDrawMesh gives it).
    struct DrawPose {
        Matrix4x4 model{1.0f};
        RenderBounds world;
        const std::shared_ptr<const MeshData>* mesh = nullptr;
    };
    /// Kept until the transform, the draw mesh or its scale changes: most scenery stands still.
    const DrawPose& GetDrawPose() const;

private:
    // Brings the draw mesh (and for other shapes the mesh itself) up to the name and sizes.
    void RefreshMesh() const;
    template <class FindMesh>
    bool TakeMesh(const MeshParams& params, FindMesh&& find) const;

    // What every frame reads comes first, next to the component's own fields, so a frame's
    // walk over the renderers touches few cache lines of each.
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    // Only SetMesh and Visit write the mesh's name and sizes, so between them the built mesh
    // needs no compare.
    mutable bool m_MeshStale = true;
    mutable uint32_t m_PoseVersion = 0;
    mutable const MeshData* m_PoseMesh = nullptr;  // what m_DrawPose was made for
    mutable Vector3 m_PoseScale{1.0f};
    mutable Vector3 m_DrawScale{1.0f};
    mutable std::shared_ptr<const MeshData> m_MeshData;
    mutable std::shared_ptr<const MeshData> m_DrawMesh;
    mutable DrawPose m_DrawPose;
    MaterialRef m_Material;
    Color m_Color = Color::White();
    Vector2 m_TextureScale{0.0f};
    Vector2 m_TextureOffset{0.0f};

    std::string m_Mesh = "box";
    Vector3 m_Size{1.0f};
    int m_Segments = 24;
    float m_Radius = 0.1f;
    mutable MeshParams m_BuiltParams;
    mutable std::string m_BuiltName;
};

/// The world box around a local box under a matrix.
RenderBounds TransformBounds(const RenderBounds& local, const Matrix4x4& localToWorld);

}  // namespace engine
