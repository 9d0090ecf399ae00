// SkinnedMeshRenderer: a tapered tube generated over a chain of bone transforms and skinned on
// the GPU. Bones are the children of Bones (from FirstBone on) in order, or, when that object
// has a single child, the nested chain under it; without Bones, this object's own children.
// A bone's local +Z should point along the chain (towards the next bone). Tubes with the same
// shape and material are drawn together in one instanced call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/MaterialRef.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {

class SkinnedMeshRenderer : public Behaviour {
    POLYPOD_COMPONENT(SkinnedMeshRenderer)
public:
    ~SkinnedMeshRenderer() override;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    const std::string& GetMaterial() const { return m_Material.GetName(); }
    void SetMaterial(const std::string& name) { m_Material.SetName(name); }
    /// The material itself, resolved once (and again only when the name or the library changes).
    const Material& GetResolvedMaterial() const { return m_Material.Get(); }
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }
    /// (0, 0) uses the material's texture scale.
    const Vector2& GetTextureScale() const { return m_TextureScale; }
    void SetTextureScale(const Vector2& s) { m_TextureScale = s; }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool on) { m_CastShadows = on; }

    Transform* GetBonesRoot() const { return m_Bones.Get(); }
    void SetBonesRoot(Transform* root);
    /// The bone chain, head first (looked up again when the hierarchy under it changes).
    const std::vector<Transform*>& GetBones() const;

    SkinnedTubeParams GetTubeParams() const;
    void SetTubeShape(float radiusStart, float radiusEnd, int rings, int sides);
    void SetSuckers(int count, float height);
    /// The tube for the current bone count (built on first use, shared between equal shapes).
    const std::shared_ptr<const SkinnedMeshData>& GetMesh() const;

    /// A coarser tube (half the rings and sides, no suckers) for the shadow map, where detail
    /// is lost anyway and every triangle costs.
    const std::shared_ptr<const SkinnedMeshData>& GetShadowMesh() const;

    /// World-space box around the bones, padded by the start radius.
    RenderBounds GetBounds() const;

private:
    Ref<Transform> m_Bones;
    int m_FirstBone = 0;
    float m_RadiusStart = 0.2f;
    float m_RadiusEnd = 0.05f;
    int m_Rings = 16;
    int m_Sides = 10;
    int m_Suckers = 0;
    float m_SuckerHeight = 0.3f;
    MaterialRef m_Material;
    Color m_Color = Color::White();
    Vector2 m_TextureScale{0.0f};
    bool m_CastShadows = true;

    mutable std::vector<Transform*> m_BoneList;
    mutable const Transform* m_BoneListRoot = nullptr;
    mutable int m_BoneListChildCount = -1;
    mutable std::shared_ptr<const SkinnedMeshData> m_MeshData;
    mutable SkinnedTubeParams m_BuiltParams;
    mutable std::shared_ptr<const SkinnedMeshData> m_ShadowMeshData;
    mutable SkinnedTubeParams m_ShadowBuiltParams;
};

}  // namespace engine
