// AloneTentacle: a freestanding tentacle placed by content; every frame it lays its mesh, fully
// extended, along the curve of its own shaping points.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/BezierCurve.h"
#include "game/runner/TentacleChain.h"

namespace engine {
class BoxCollider;
}

namespace game {

class AloneTentacle : public engine::Behaviour {
    POLYPOD_COMPONENT(AloneTentacle)
public:
    /// The five shaping points (children of "Points"), each with one child for its control point.
    std::vector<engine::Transform*> Points;
    /// Every child of "Tentacle/Bones", root first.
    std::vector<engine::Transform*> Bones;
    engine::BezierCurve bezier{5};
    engine::BoxCollider* Collider = nullptr;

    void Awake() override;
    void Update() override;

    /// Collider (wide x 1.1666666, wide x 1.1666666, 2.5); "Tentacle" scaled by wide.
    void SetWide(float wide);

private:
    TentacleChain m_Chain;
};

}  // namespace game
