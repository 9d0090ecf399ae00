// VFX: the static front of the scene's effects pool. Every short-lived visual (tentacles, coins,
// sparks, tips) is spawned here by name and returned here; once the scene's pool object is being
// destroyed, spawning yields nothing until the next scene's pool exists.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/ui/VFXPool.h"

namespace engine {
class Transform;
}

namespace game {

class VFX : public engine::Behaviour {
    POLYPOD_COMPONENT(VFX)
public:
    /// The pool on the VFX object's node.
    static inline engine::Ref<VFXPool> pool;
    /// The VFX object's own node: where returned objects wait.
    static inline engine::Ref<engine::Transform> Tra;
    /// True from the destruction of the scene's VFX object until the next one is created.
    static inline bool IsDestroy = false;

    void Awake() override;
    void OnDestroy() override;

    /// Template Name spawned at the pool's default place (under its node); null when IsDestroy.
    static engine::Transform* GetResources(const std::string& Name);
    /// Template Name spawned as a child of parent; null when IsDestroy.
    static engine::Transform* GetResources(const std::string& Name, engine::Transform* parent);
    static engine::Transform* GetTentacle(engine::Transform* parent);
    /// Back to the pool, under Tra. During teardown (no pool left) the object is only hidden.
    static void RemoveResources(engine::Transform& tra);
    /// A "PowerTip" showing num on the world canvas at (pos.x, 0.1, pos.z); nothing for 0.
    static void CreatPowerTip(int num, const engine::Vector3& pos);

    /// Forgets the pool and clears IsDestroy (Engine::Reset does this too).
    static void ResetForTests();

private:
    static inline bool m_ReportedNoPool = false;
};

}  // namespace game
