/*
 * Keeps live particles in one vector of world-space records: Play, Emit and the cycle clock append
 * to it through SpawnOne, and Simulate ages, moves and removes them. Update runs once a frame,
 * first shifting a fresh burst if the object was placed after enabling, then stepping by the
 * frame's delta time. The effect is registered while enabled; disabling it also drops its
 * particles, so re-enabling starts from nothing.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine {

using Registry = detail::RenderRegistry<ParticleEffect>;

ParticleEffect::~ParticleEffect() {
    Registry::Remove(this);
}

void ParticleEffect::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Duration", Duration);
    v("Loop", Loop);
    v("PlayOnEnable", PlayOnEnable);
    v("Burst", Burst);
    v("Rate", Rate);
    v("Lifetime", Lifetime);
    v("LifetimeRandom", LifetimeRandom);
    v("Speed", Speed);
    v("SpeedRandom", SpeedRandom);
    v("Spread", Spread);
    v("Gravity", Gravity);
    v("StartColor", StartColor);
    v("EndColor", EndColor);
    v("StartSize", StartSize);
    v("EndSize", EndSize);
    v("MaxParticles", MaxParticles);
    v("Additive", Additive);
}

void ParticleEffect::OnEnable() {
    Registry::Add(this);
    // Effects have their own generator so drawing them never shifts the game's random sequence.
    m_Seed = static_cast<uint32_t>(GetInstanceID() * 2654435761u) | 1u;
    if (PlayOnEnable) {
        Play();
        // A pooled effect is enabled first and placed after: until its first frame the burst
        // moves with it, or it would play where the pool keeps it.
        m_BurstOrigin = GetTransform().GetPosition();
        m_BurstFollows = true;
    }
}

void ParticleEffect::OnDisable() {
    Registry::Remove(this);
    m_Playing = false;
    m_BurstFollows = false;
    m_Particles.clear();
}

// The shift comes before Simulate and happens once. An effect enabled at x = 0 and then placed at
// x = 5 has its particles moved by +5 before their first step; later movement of the object leaves
// live particles where they are.
void ParticleEffect::Update() {
    if (m_BurstFollows) {
        m_BurstFollows = false;
        const Vector3 moved = GetTransform().GetPosition() - m_BurstOrigin;
        for (auto& p : m_Particles)
            p.position += moved;
    }
    Simulate(Time::GetDeltaTime());
}

void ParticleEffect::Play() {
    m_Playing = true;
    m_CycleTime = 0.0f;
    m_EmitDebt = 0.0f;
    Emit(Burst);
}

void ParticleEffect::Stop() {
    m_Playing = false;
}

void ParticleEffect::Clear() {
    m_Particles.clear();
}

bool ParticleEffect::IsAlive() const {
    return m_Playing || !m_Particles.empty();
}

// Needs a nonzero m_Seed, because xorshift turns 0 into 0 forever; the | 1 in OnEnable ensures it.
// Only the low 24 bits are used, which a float holds exactly, so results run from 0 to 1 with both
// ends possible.
float ParticleEffect::NextRandom() {
    // xorshift32: small, fast, and repeatable per effect.
    m_Seed ^= m_Seed << 13;
    m_Seed ^= m_Seed >> 17;
    m_Seed ^= m_Seed << 5;
    return static_cast<float>(m_Seed & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// At the MaxParticles cap the new particle is dropped and the live ones stay; a negative cap
// counts as 0.
void ParticleEffect::SpawnOne() {
    if (static_cast<int>(m_Particles.size()) >= std::max(0, MaxParticles))
        return;
    const Transform& t = GetTransform();
    // Drawing the cosine evenly, not the angle, keeps particles from crowding at the centre.
    // Spread 30 gives cosines from 1 down to about 0.866; 0 gives exactly +Y and 180 the whole
    // sphere.
    float spread = std::clamp(Spread, 0.0f, 180.0f) * kDeg2Rad;
    // Uniform over the spherical cap around +Y.
    float cosTheta = 1.0f - NextRandom() * (1.0f - std::cos(spread));
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = NextRandom() * 6.2831853f;
    Vector3 local(std::cos(phi) * sinTheta, cosTheta, std::sin(phi) * sinTheta);
    Particle p;
    p.position = t.GetPosition();
    float speed = Speed * (1.0f + SpeedRandom * (NextRandom() * 2.0f - 1.0f));
    p.velocity = t.GetRotation() * local * speed;
    // The floor keeps the divisor in GetSizeAt above zero, even with a Lifetime of 0.
    p.lifetime = std::max(0.01f, Lifetime * (1.0f + LifetimeRandom * (NextRandom() * 2.0f - 1.0f)));
    p.sizeScale = 0.75f + 0.5f * NextRandom();
    m_Particles.push_back(p);
}

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count; ++i)
        SpawnOne();
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.0f)
        return;
    // Live particles step before new ones are emitted, so a newborn is first seen at age 0 at the
    // emitter.
    for (auto& p : m_Particles) {
        p.age += dt;
        p.velocity.y -= Gravity * dt;
        p.position += p.velocity * dt;
    }
    m_Particles.erase(std::remove_if(m_Particles.begin(), m_Particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_Particles.end());
    if (!m_Playing)
        return;
    m_CycleTime += dt;
    // Fractions of a particle carry over between frames. At Rate 50 and 0.016 s steps the debt is
    // 0.8 (none emitted), then 1.6 (one emitted, 0.6 kept).
    m_EmitDebt += Rate * dt;
    int n = static_cast<int>(m_EmitDebt);
    m_EmitDebt -= static_cast<float>(n);
    Emit(n);
    if (m_CycleTime >= std::max(0.01f, Duration)) {
        if (Loop) {
            m_CycleTime = 0.0f;
            Emit(Burst);
        } else {
            m_Playing = false;
        }
    }
}

Color ParticleEffect::GetColorAt(float f) const {
    return Lerp(StartColor, EndColor, f);
}

// With sizes 0.25 to 0.05, a particle at half its life gets 0.15 times its sizeScale, which lies
// between 0.75 and 1.25.
float ParticleEffect::GetSizeAt(const Particle& p) const {
    float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return (StartSize + (EndSize - StartSize) * f) * p.sizeScale;
}

}  // namespace engine
