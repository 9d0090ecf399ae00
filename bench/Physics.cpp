// The physics of a busy track: 60 kinematic actors moving among 400 static triggers over a ground slab.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// Returns pointers into the scene, which the engine owns: they hold only until TearDown resets it.
// The actors all start at the origin, and MoveActors spreads them before the first step or ray.
std::vector<Transform*> BuildTrack() {
    Engine::Reset();
    Log::SetSink([](const LogEntry&) {});
    Application::SetContentPath(POLYPOD_CONTENT_DIR);
    RegisterPhysicsComponents();
    GameObject* ground = GameObject::Create("Ground");
    // Layer 12 is what the ray mask in BM_GroundRaycast selects; changing one means changing the
    // other.
    ground->SetLayer(12);
    // The slab is 1 thick and centred at -0.5, so its top lies at height 0.
    ground->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(70, 1, 70));
    for (int i = 0; i < 400; ++i) {
        GameObject* item = GameObject::Create("Item");
        // A 20 x 20 grid 3 apart: item 0 sits at (-30, -30) and item 399 at (27, 27), inside the
        // slab's 35 either way.
        item->GetTransform().SetPosition(Vector3((i % 20) * 3.0f - 30.0f, 0.5f, (i / 20) * 3.0f - 30.0f));
        auto* box = item->AddComponent<BoxCollider>();
        box->SetSize(Vector3(1.5f, 1, 0.5f));
        box->SetIsTrigger(true);
    }
    std::vector<Transform*> actors;
    for (int i = 0; i < 60; ++i) {
        GameObject* actor = GameObject::Create("Actor");
        actor->SetLayer(9);
        actor->AddComponent<SphereCollider>()->SetRadius(0.6f);
        // Kinematic, so the positions MoveActors sets are what moves the actors, not gravity or
        // contacts.
        actor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        actors.push_back(&actor->GetTransform());
    }
    return actors;
}

void MoveActors(const std::vector<Transform*>& actors, float t) {
    for (size_t i = 0; i < actors.size(); ++i) {
        // Ten circles with radii from 5 to 26.6, all over the slab. Actors 0 and 10 share a radius
        // but stand 3.7 radians apart, so they do not coincide.
        float phase = static_cast<float>(i) * 0.37f;
        float r = 5.0f + static_cast<float>(i % 10) * 2.4f;
        // Height 0.6 equals the sphere's radius, so each actor just touches the top of the slab.
        actors[i]->SetPosition(Vector3(r * std::cos(t * 0.8f + phase), 0.6f, r * std::sin(t * 0.8f + phase)));
    }
}

// The scene goes while the log is still silent; the empty sink then replaces the silencing one.
void TearDown() {
    Engine::Reset();
    Log::SetSink({});
}

// One item = one fixed step (sync, simulate, trigger callbacks).
void BM_PhysicsStep(benchmark::State& state) {
    std::vector<Transform*> actors = BuildTrack();
    float t = 0;
    for (auto _ : state) {
        // Advances by the same 0.02 s that Simulate steps, so an actor turns 0.016 radians a step.
        t += 0.02f;
        MoveActors(actors, t);
        Physics::Simulate(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
    TearDown();
}
BENCHMARK(BM_PhysicsStep);

// Ground probes as the tentacles cast them: the actors move, then each casts a ray down. One item = one ray.
void BM_GroundRaycast(benchmark::State& state) {
    std::vector<Transform*> actors = BuildTrack();
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        MoveActors(actors, t);
        for (Transform* a : actors) {
            // Mask 4096 is 1 << 12, the ground's layer, so actors on layer 9 are passed over. A
            // ray starts at height 10.6 and reaches down to -9.4, crossing the slab's top at 0.
            benchmark::DoNotOptimize(
                Physics::Raycast(a->GetPosition() + Vector3(0, 10, 0), Vec3::Down(), 20.0f, 4096));
        }
    }
    // Each pass casts 60 rays, but the timed loop also includes moving the actors, so the time per
    // item carries a share of that.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(actors.size()));
    TearDown();
}
BENCHMARK(BM_GroundRaycast);

}  // namespace
