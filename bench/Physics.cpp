// The physics step of a busy track: 60 kinematic actors moving among 400 static triggers.
#include <benchmark/benchmark.h>

#include <cmath>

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

void BM_PhysicsStep(benchmark::State& state) {
    Engine::Reset();
    Log::SetSink([](const LogEntry&) {});
    Application::SetContentPath(POLYPOD_CONTENT_DIR);
    RegisterPhysicsComponents();
    for (int i = 0; i < 400; ++i) {
        GameObject* item = GameObject::Create("Item");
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
        actor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        actors.push_back(&actor->GetTransform());
    }
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (size_t i = 0; i < actors.size(); ++i) {
            float phase = static_cast<float>(i) * 0.37f;
            float r = 5.0f + static_cast<float>(i % 10) * 2.4f;
            actors[i]->SetPosition(
                Vector3(r * std::cos(t * 0.8f + phase), 0.6f, r * std::sin(t * 0.8f + phase)));
        }
        Physics::Simulate(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
    Engine::Reset();
    Log::SetSink({});
}
BENCHMARK(BM_PhysicsStep);

}  // namespace
