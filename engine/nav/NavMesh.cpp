/*
 * Answers nearest-point queries through NavWorld and applies the caller's distance limit; hit is
 * written only on success.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/detail/NavWorld.h"

namespace engine {

bool NavMesh::SamplePosition(const Vector3& source, Vector3& hit, float maxDistance) {
    Vector3 nearest;
    bool far = false;
    if (!detail::NavWorld::NearestPoint(source, nearest, far))
        return false;
    if (glm::length(nearest - source) > maxDistance)
        return false;
    hit = nearest;
    return true;
}

}  // namespace engine
