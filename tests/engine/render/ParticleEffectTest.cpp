/*
 * Runs particle effects through their life: a burst that ages and dies, a loop that goes on until
 * stopped, and an effect moved after it was enabled. The first test steps time itself with
 * Simulate, while the others let engine frames drive the effect.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/ParticleEffect.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using ParticleEffectTest = testing::EngineTest;

TEST_F(ParticleEffectTest, BurstLivesItsLifetimeThenTheEffectDies) {
    auto* go = GameObject::CreateTemplate("Fx");
    auto* fx = go->AddComponent<ParticleEffect>();
    fx->Burst = 30;
    fx->Lifetime = 0.5f;
    fx->LifetimeRandom = 0.0f;
    fx->Gravity = 10.0f;
    // Without spread or speed, gravity alone can move the particles, so any drop in y comes from
    // it.
    fx->Spread = 0.0f;
    fx->Speed = 0.0f;
    fx->Play();
    ASSERT_EQ(fx->GetParticles().size(), 30u);
    fx->Simulate(0.25f);
    EXPECT_LT(fx->GetParticles()[0].position.y, 0.0f) << "gravity pulls down";
    EXPECT_GT(fx->GetSizeAt(fx->GetParticles()[0]), 0.0f);
    // Brings the age to 0.55, just past the lifetime of 0.5.
    fx->Simulate(0.3f);
    EXPECT_TRUE(fx->GetParticles().empty());
    fx->Simulate(1.0f);
    EXPECT_FALSE(fx->IsAlive());
    DestroyImmediate(go);
}

TEST_F(ParticleEffectTest, LoopingEffectPlaysOnEnableUntilStopped) {
    auto* go = GameObject::Create("Fx");
    // Switched off while the fields are set, so that playing on enable starts with these values.
    go->SetActive(false);
    auto* fx = go->AddComponent<ParticleEffect>();
    fx->Loop = true;
    fx->Burst = 5;
    fx->Rate = 60.0f;
    fx->Duration = 0.2f;
    fx->Lifetime = 0.1f;
    go->SetActive(true);
    Frames(60);
    EXPECT_TRUE(fx->IsAlive());
    EXPECT_FALSE(fx->GetParticles().empty());
    fx->Stop();
    // Particles already out have a lifetime of 0.1, and these frames let them run out.
    Frames(30);
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_TRUE(fx->GetParticles().empty());
}

TEST_F(ParticleEffectTest, AnEffectPlacedAfterItIsEnabledBurstsWhereItWasPlaced) {
    // How the effects pool hands one out: activated under the pool's node, then moved.
    auto* go = GameObject::Create("Fx");
    go->SetActive(false);
    auto* fx = go->AddComponent<ParticleEffect>();
    fx->Burst = 10;
    fx->Speed = 0.0f;
    fx->Gravity = 0.0f;
    fx->Lifetime = 1.0f;
    go->SetActive(true);
    go->GetTransform().SetPosition(Vector3(5.0f, 2.0f, 40.0f));
    // The effect must count as alive before its first particle exists, or its user could take it
    // for finished. The burst itself waits for the next frame and so starts from the new position.
    EXPECT_TRUE(fx->IsAlive());
    Frames(1);
    ASSERT_EQ(fx->GetParticles().size(), 10u);
    for (const auto& p : fx->GetParticles())
        EXPECT_NEAR(Distance(p.position, Vector3(5.0f, 2.0f, 40.0f)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
