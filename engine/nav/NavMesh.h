// NavMesh: queries on the live navigation mesh (the one the scene's NavMeshSurface built).
#pragma once

#include "engine/math/Math.h"

namespace engine {

class NavMesh {
public:
    /// The mesh point nearest to source, if one lies within maxDistance of it; false with no
    /// mesh, a non-finite source or nothing that near.
    static bool SamplePosition(const Vector3& source, Vector3& hit, float maxDistance);
};

}  // namespace engine
