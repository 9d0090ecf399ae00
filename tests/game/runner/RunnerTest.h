// Fixture for the runner: a clean engine with the runner's components registered, fake services
// above it, and helpers to load the data layer and to build an avatar on a strip of ground.
#pragma once

#include <string>

#include "engine/anim/AnimComponents.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/FoundationComponents.h"
#include "game/runner/CameraComponents.h"
#include "game/runner/FinaleComponents.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerComponents.h"
#include "game/runner/RunnerPool.h"
#include "game/runner/TrackItemComponents.h"
#include "game/ui/EffectsComponents.h"
#include "game/ui/GameUiComponents.h"
#include "tests/game/FakeServices.h"
#include "tests/game/ShippedData.h"
#include "tests/support/EngineTest.h"

namespace game::testing {

class RunnerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallContent();
        engine::Input::Install();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterFoundationComponents();
        RegisterRunnerComponents();
        RegisterCameraComponents();
        // The maps carry track items, rivals and animated props; the scenes the effects pool and
        // the world canvas.
        engine::RegisterAnimComponents();
        RegisterTrackItemComponents();
        RegisterFinaleComponents();
        engine::RegisterUiComponents();
        RegisterGameUiComponents();
        RegisterEffectsComponents();
        DataContral::ResetForTests();
        EvtDispatcher::ResetForTests();
        Services = FakeServices::Install();
        Services->OnGetResources = RunnerPool::Spawn;
        Services->OnRemoveResources = RunnerPool::Despawn;
    }
    void TearDown() override {
        GameServices::ResetForTests();
        Services.reset();
        EngineTest::TearDown();
        DataContral::ResetForTests();
        EvtDispatcher::ResetForTests();
    }

    /// The panels, SDK bridge and tutorial as fakes; the pool is the runner's own.
    std::shared_ptr<FakeServices> Services;

    /// The tuning record, the shipped tables and fresh save records, as the boot loads them.
    static void LoadData() { LoadShippedData(ContentDir()); }

    /// A ground box on layer 12 with its top at height 0, from z -20 to z 180.
    static engine::GameObject* MakeGround(float width = 40.0f) {
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(12);
        ground->GetTransform().SetPosition({0.0f, -0.5f, 80.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({width, 1.0f, 200.0f});
        return ground;
    }

    /// The authored avatar, awake in the scene.
    static Player* MakeAvatar() {
        engine::GameObject* tpl = engine::Resources::Load("Avatar/Player");
        if (tpl == nullptr)
            return nullptr;
        engine::GameObject* avatar = engine::Instantiate(*tpl);
        return avatar != nullptr ? avatar->GetComponent<Player>() : nullptr;
    }
};

}  // namespace game::testing
