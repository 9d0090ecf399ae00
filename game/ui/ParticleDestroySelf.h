// ParticleDestroySelf: a pooled particle effect that returns itself to the effects pool Time
// seconds after each time it is enabled (spawned).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleEffect.h"

namespace game {

class ParticleDestroySelf : public engine::Behaviour {
    POLYPOD_COMPONENT(ParticleDestroySelf)
public:
    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Time", Time);
    }
    /// Finds the particle effect on the object or, failing that, in its children.
    void Awake() override;
    void OnEnable() override;

    engine::Ref<engine::ParticleEffect> particle;
    /// Seconds of scaled time the effect shows before it goes back to the pool.
    float Time = 1.0f;

private:
    engine::Routine IReturnToPool();
};

}  // namespace game
