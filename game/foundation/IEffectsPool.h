// IEffectsPool: the scene's pool of short-lived objects (tentacles, sparks, coins, orbs) as the
// runner and the free roam reach it.
#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace game {

class IEffectsPool {
public:
    virtual ~IEffectsPool() = default;
    /// An active pooled object under parent (the scene root when null), or null when the pool
    /// refuses (scene teardown).
    virtual engine::Transform* GetResources(const std::string& name, engine::Transform* parent) = 0;
    /// Back to the pool.
    virtual void RemoveResources(engine::Transform& tra) = 0;
};

}  // namespace game
