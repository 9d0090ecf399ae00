// The crowd of the free-roam arena: 100 agents walking a 60 x 60 arena with obstacles, one frame each.
// The crowd wanders (agents that arrived pick a new point), so the work of a frame depends on how
// long the run has gone: every repetition steps the same 3,000 frames.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"

namespace {

using namespace engine;

Vector3 RandomPoint() {
    return Vector3(Random::Range(-28.0f, 28.0f), 0, Random::Range(-28.0f, 28.0f));
}

void BM_CrowdUpdate(benchmark::State& state) {
    Engine::Reset();
    Log::SetSink([](const LogEntry&) {});
    Application::SetContentPath(POLYPOD_CONTENT_DIR);
    Random::InitState(7);
    RegisterPhysicsComponents();
    RegisterNavComponents();
    GameObject* arena = GameObject::Create("Arena");
    auto* surface = arena->AddComponent<NavMeshSurface>();
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform().SetParent(&arena->GetTransform());
    floor->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(60, 1, 60));
    for (int i = 0; i < 16; ++i) {
        GameObject* block = GameObject::Create("Block");
        block->GetTransform().SetPosition(Vector3((i % 4) * 14.0f - 21.0f, 1, (i / 4) * 14.0f - 21.0f));
        block->GetTransform().SetRotation(Euler(0, i * 20.0f, 0));
        block->AddComponent<NavMeshObstacle>()->Size = Vector3(5, 2, 2);
    }
    surface->BuildNavMesh();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        GameObject* person = GameObject::Create("Person");
        person->GetTransform().SetPosition(RandomPoint());
        agents.push_back(person->AddComponent<NavMeshAgent>());
    }
    Engine::Step(1.0f / 60.0f);
    for (NavMeshAgent* a : agents) {
        a->SetSpeed(2.5f);
        a->SetDestination(RandomPoint());
    }
    int frame = 0;
    for (auto _ : state) {
        // Agents that arrived pick a new point, as wandering people do.
        if (++frame % 30 == 0) {
            for (NavMeshAgent* a : agents) {
                if (!a->HasPath())
                    a->SetDestination(RandomPoint());
            }
        }
        Engine::Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations());
    Engine::Reset();
    Log::SetSink({});
}
BENCHMARK(BM_CrowdUpdate)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5);

}  // namespace
