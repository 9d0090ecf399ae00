/*
 * Each enable starts a new wait of Time seconds, after which the object moves under VFX::Tra, if
 * that exists, and goes to VFX::RemoveResources. Awake only looks up the effect.
 */
#include "game/ui/ParticleDestroySelf.h"

#include "engine/core/GameObject.h"
#include "game/ui/VFX.h"

namespace game {

void ParticleDestroySelf::Awake() {
    auto* own = GetComponent<engine::ParticleEffect>();
    particle = own ? own : GetComponentInChildren<engine::ParticleEffect>(true);
}

void ParticleDestroySelf::OnEnable() {
    StartCoroutine(IReturnToPool());
}

engine::Routine ParticleDestroySelf::IReturnToPool() {
    co_await engine::WaitForSeconds{Time};
    if (VFX::Tra)
        GetTransform().SetParent(VFX::Tra.Get(), true);
    VFX::RemoveResources(GetTransform());
    co_await engine::NextFrame{};
}

}  // namespace game
