// One runner frame without drawing: the avatar at count 50 (52 stepping tentacles) walking the
// track, six rival-sized bodies of 30 tentacles each walking beside it, the camera following.
// The argument is the number of tentacles (232 is the scene above): below 52 the avatar alone at
// a lower count, above 232 more rows of rivals, so the cost can be read against the count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/GameBench.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/Storage.h"
#include "game/boot/ShippedServices.h"
#include "game/data/DataContral.h"
#include "game/foundation/FoundationComponents.h"
#include "game/foundation/GameServices.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/CameraComponents.h"
#include "game/runner/CameraControl.h"
#include "game/runner/FootPoint.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerComponents.h"
#include "game/runner/RunnerPool.h"
#include "game/runner/TentacleOwner.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

constexpr int kRivalTentacles = 30;
constexpr int kAvatarTentacles = 52;

// A rival-sized body: a head over a ring of foot points, walking straight ahead, re-planting
// tentacles the way the avatar does.
class BenchBody : public engine::Behaviour, public game::TentacleOwner {
    POLYPOD_COMPONENT(BenchBody)
public:
    Transform* Head = nullptr;
    std::vector<game::FootPoint*> Points;
    std::vector<engine::Ref<game::BaseTentacle>> Tentacles;
    float Speed = 5.0f;

    void Update() override {
        Transform& t = GetTransform();
        t.SetPosition(t.GetPosition() + Vector3(0, 0, Speed * engine::Time::GetDeltaTime()));
    }
    void Plant(int index, const Vector3& at) {
        Transform* spawned = game::GameServices::Pool().GetResources("Tentacl_UV", &GetTransform());
        auto* tentacle = spawned->GetGameObject().GetComponent<game::BaseTentacle>();
        Tentacles.emplace_back(tentacle);
        tentacle->SetWide(0.6f, true);
        tentacle->Init(Head, &GetTransform(), index, Points[static_cast<size_t>(index)], at);
    }
    void ReleaseTentacle(game::BaseTentacle* tentacle, int index, game::FootPoint*) override {
        std::erase(Tentacles, engine::Ref<game::BaseTentacle>(tentacle));
        Plant(index, Vector3(0.0f));
    }
};

BenchBody* MakeRival(const Vector3& at, int tentacles) {
    GameObject* body = GameObject::Create("Rival");
    body->GetTransform().SetPosition(at);
    auto* b = body->AddComponent<BenchBody>();
    GameObject* head = GameObject::Create("Head");
    head->GetTransform().SetParent(&body->GetTransform(), false);
    head->GetTransform().SetLocalPosition(Vector3(0, 1.2f, 0));
    b->Head = &head->GetTransform();
    for (int i = 0; i < tentacles; ++i) {
        GameObject* foot = GameObject::Create("P");
        foot->GetTransform().SetParent(&body->GetTransform(), false);
        const float a = 6.2831853f * static_cast<float>(i) / kRivalTentacles;
        const float r = 1.2f + 0.5f * static_cast<float>(i % 3);
        foot->GetTransform().SetLocalPosition(Vector3(std::sin(a) * r, -at.y, std::cos(a) * r + 0.8f));
        b->Points.push_back(foot->AddComponent<game::FootPoint>());
    }
    // Staggered first plants, so the legs step at different moments.
    for (int i = 0; i < tentacles; ++i) {
        const Vector3 p = b->Points[static_cast<size_t>(i)]->GetPlanePos();
        b->Plant(i, p - Vector3(0, 0, 2.9f * static_cast<float>((i * 7) % 10) / 10.0f));
    }
    return b;
}

void BM_RunnerFrame(benchmark::State& state) {
    const std::filesystem::path dir = bench::StartGameBench("runner", 7);
    engine::InstallContent();
    engine::Input::Install();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    game::RegisterFoundationComponents();
    game::RegisterRunnerComponents();
    game::RegisterCameraComponents();
    game::DataContral::ResetForTests();
    game::InstallShippedServices();  // no effects pool in this scene: the runner's own
    if (!bench::LoadGameData()) {
        state.SkipWithError("the data layer did not load");
        return;
    }
    const int wanted = static_cast<int>(state.range(0));
    const int avatarTentacles = std::clamp(wanted, 2, kAvatarTentacles);
    game::DataContral::GetCurrentWorld().Num.SetLV(avatarTentacles - 2);

    // A long ground strip on layer 12; the bodies walk up it for the whole run.
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(12);
    ground->GetTransform().SetPosition(Vector3(0, -0.5f, 20000));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(60, 1, 40100));

    GameObject* tpl = engine::Resources::Load("Avatar/Player");
    GameObject* avatar = tpl != nullptr ? engine::Instantiate(*tpl) : nullptr;
    if (avatar == nullptr) {
        state.SkipWithError("Avatar/Player did not load");
        return;
    }
    auto* player = avatar->GetComponent<game::Player>();
    player->SetAutoMoveForward(true);
    player->Init();

    GameObject* camera = GameObject::Create("MainCamera");
    camera->AddComponent<game::CameraControl>()->Init();

    // Rows of six rivals beside the avatar, each row further back.
    std::vector<BenchBody*> rivals;
    for (int left = wanted - avatarTentacles, i = 0; left > 0; left -= kRivalTentacles, ++i) {
        const int column = i % 6;
        const float x = (column % 2 == 0 ? 1.0f : -1.0f) * (4.0f + 3.0f * static_cast<float>(column / 2));
        const float z = 3.0f * static_cast<float>(column) - 10.0f * static_cast<float>(i / 6);
        rivals.push_back(MakeRival(Vector3(x, 0.65f, z), std::min(left, kRivalTentacles)));
    }
    engine::Engine::StepFrames(60);  // past the start: legs grown, first steps taken

    int tentacles = 0;
    const int createdBefore = game::RunnerPool::GetCreatedCount("Tentacl_UV");
    bench::FrameTimes frames(state);
    for (auto _ : state) {
        frames.Time([] { engine::Engine::Step(1.0f / 60.0f); });
        tentacles = player->GetTentacleCount();
        for (BenchBody* r : rivals)
            tentacles += static_cast<int>(r->Tentacles.size());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["tentacles"] = static_cast<double>(tentacles);
    // Tentacles the pool had to make during the timed frames (a growing pool is a slow frame).
    state.counters["pool_grown"] =
        static_cast<double>(game::RunnerPool::GetCreatedCount("Tentacl_UV") - createdBefore);
    frames.SetCounters(state);
    state.counters["avatar_z"] = player->GetTransform().GetPosition().z;

    bench::EndGameBench(dir);
}
BENCHMARK(BM_RunnerFrame)
    ->Arg(232)
    ->Arg(10)
    ->Arg(52)
    ->Arg(112)
    ->Arg(412)
    ->Arg(652)
    ->Unit(benchmark::kMicrosecond);

// The machine's own frame-to-frame jitter: a fixed amount of arithmetic, in cache and without
// allocation (five passes of 4,640 look-rotations, a few hundred microseconds at most), timed and
// counted as BM_RunnerFrame is. Where its frame_max_us stands as far above its p50 as the
// runner's, the slow frames are the machine's.
void BM_FrameTimingFloor(benchmark::State& state) {
    std::vector<engine::Vector3> headings(4640);
    for (size_t i = 0; i < headings.size(); ++i) {
        const float a = 0.01f * static_cast<float>(i);
        headings[i] = Vector3(std::sin(a), 0.3f * std::cos(3.0f * a), std::cos(a));
    }
    std::vector<engine::Quaternion> out(headings.size());
    bench::FrameTimes frames(state);
    for (auto _ : state) {
        frames.Time([&] {
            for (int64_t pass = 0; pass < state.range(0); ++pass) {
                engine::LookRotations(headings.data(), out.data(), headings.size());
                benchmark::DoNotOptimize(out.data());
            }
        });
    }
    frames.SetCounters(state);
}
BENCHMARK(BM_FrameTimingFloor)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
