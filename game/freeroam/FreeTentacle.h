// FreeTentacle: a scenery tentacle of the free-roam arena. It bends like the monster's stepping
// tentacles, from its own object down to a tip fixed where its last bone was authored, and grows
// out when it first appears; it never steps.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/BezierCurve.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/runner/TentacleChain.h"

namespace game {

class FreeTentacle : public engine::Behaviour {
    POLYPOD_COMPONENT(FreeTentacle)
public:
    /// The driven bones (children 1.. of "Bones").
    std::vector<engine::Transform*> Bones;
    /// The five shaping points (children of "Points"), each with one child for its control point.
    std::vector<engine::Transform*> Points;
    engine::BezierCurve bezier{5};
    std::string Mat;
    /// Where the curve starts (its own object) and ends.
    engine::Ref<engine::Transform> Root;
    engine::Vector3 Tip{0.0f};
    /// Extension along the curve, 0 to 1.
    float Scale = 0.0f;
    bool IsStop = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr float kGrowTime = 0.25f;

private:
    engine::Tween m_ScaleTween;
    TentacleChain m_Chain;
};

}  // namespace game
