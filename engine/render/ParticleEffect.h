// ParticleEffect: CPU-simulated billboards. A cycle of Duration seconds emits Burst particles at
// its start and Rate per second through it; particles leave the object's position within Spread
// degrees of its local +Y at Speed, fall with Gravity and blend their colour and size from start
// to end over their Lifetime. Loop repeats the cycle. Simulated in scaled time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

struct Particle {
    Vector3 position{0.0f};  // world space
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float sizeScale = 1.0f;  // random factor on the size curve
};

class ParticleEffect : public Behaviour {
    POLYPOD_COMPONENT(ParticleEffect)
public:
    ~ParticleEffect() override;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Starts a new cycle (a running one restarts its emission; live particles stay).
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every particle at once.
    void Clear();
    /// Emitting, or particles still alive.
    bool IsAlive() const;
    bool IsPlaying() const { return m_Playing; }
    /// Emits count particles now.
    void Emit(int count);
    /// Advances the simulation by dt seconds (Update does this once a frame).
    void Simulate(float dt);

    const std::vector<Particle>& GetParticles() const { return m_Particles; }
    Color GetColorAt(float lifeFraction) const;
    float GetSizeAt(const Particle& p) const;
    bool GetAdditive() const { return Additive; }

    float Duration = 1.0f;
    bool Loop = false;
    bool PlayOnEnable = true;
    int Burst = 20;
    float Rate = 0.0f;
    float Lifetime = 1.0f;
    float LifetimeRandom = 0.3f;  // fraction of Lifetime
    float Speed = 3.0f;
    float SpeedRandom = 0.3f;  // fraction of Speed
    float Spread = 30.0f;      // degrees from local +Y
    float Gravity = 9.8f;      // world units per second squared, downwards
    Color StartColor{1.0f, 0.85f, 0.3f, 1.0f};
    Color EndColor{1.0f, 0.3f, 0.1f, 0.0f};
    float StartSize = 0.25f;
    float EndSize = 0.05f;
    int MaxParticles = 500;
    bool Additive = false;  // adds light (sparks, glows) instead of blending

private:
    void SpawnOne();
    float NextRandom();

    std::vector<Particle> m_Particles;
    bool m_Playing = false;
    bool m_BurstFollows = false;
    Vector3 m_BurstOrigin{0.0f};
    float m_CycleTime = 0.0f;
    float m_EmitDebt = 0.0f;
    uint32_t m_Seed = 0x9E3779B9u;
};

}  // namespace engine
