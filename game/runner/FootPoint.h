// FootPoint: one of a body's foot points; a tentacle plants on the ground under it and lets go
// when the body has carried the foot point too far from the planted point.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

class FootPoint : public engine::Behaviour {
    POLYPOD_COMPONENT(FootPoint)
public:
    /// Step distance before scaling by Const::PlayerScale.
    float MaxDistance = 4.5f;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("MaxDistance", MaxDistance);
    }
    /// The foot point's world position.
    engine::Vector3 GetPos() const { return GetTransform().GetPosition(); }
    /// The ground point under the foot point (the foot point itself where there is no ground).
    engine::Vector3 GetPlanePos() const;
};

}  // namespace game
