// WhipTentacle: the giant tentacle that strikes the boss. It grows out along a curve over its
// animated 17-link chain, then the chain plays the strike and the skinned mesh follows it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/BezierCurve.h"
#include "engine/tween/Tween.h"

namespace game {

class WhipTentacle : public engine::Behaviour {
    POLYPOD_COMPONENT(WhipTentacle)
public:
    static constexpr int kChainLength = 17;

    /// The animated chain: the first child of "Tentacl_Bone", its first child, and so on.
    std::vector<engine::Transform*> Points;
    /// The chain's world positions, the curve's control points.
    std::array<engine::Vector3, kChainLength> PointPos{};
    /// The driven bones (children 1.. of "Tentacl_UV/Bones").
    std::vector<engine::Transform*> Bones;
    engine::BezierCurve bezier{kChainLength};
    /// Extension along the curve, 0 to 1.
    float Scale = 0.0f;
    engine::Transform* Tra = nullptr;
    /// Shaping runs only once Creat was called.
    bool IsReadey = false;

    void Awake() override;
    /// After the animator has posed the chain, so the mesh follows it in the same frame.
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Thickness (the avatar's Wide, used as the scale itself) and skin; grows out over 0.5 s,
    /// then strikes.
    void Creat(float wide, const std::string& mat);
    /// Local scale of "Tentacl_UV".
    void SetWide(float value);

    /// Seconds the whip takes to grow out before it strikes.
    static constexpr float kGrowTime = 0.5f;

private:
    void Attack();
    void UpdatePos();

    engine::Tween m_ScaleTween;
    std::vector<engine::Vector3> m_BonePositions;
};

}  // namespace game
