// NavMeshObstacle: a box the navigation mesh build cuts out (agents walk around it).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class NavMeshObstacle final : public Behaviour {
    POLYPOD_COMPONENT(NavMeshObstacle)
public:
    /// Box size and centre in the object's local space (scaled and rotated by its transform).
    Vector3 Size{1.0f};
    Vector3 Center{0.0f};

    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Size", Size);
        v("Center", Center);
    }
};

}  // namespace engine
