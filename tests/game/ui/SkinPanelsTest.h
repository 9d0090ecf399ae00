// Fixture for the skin and evolution panels: their shipped templates opened through a real UI root
// over a real main panel, fresh save records and the effects pool.
#pragma once

#include "engine/core/Objects.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/Button.h"
#include "game/runner/RunnerComponents.h"
#include "game/ui/SkinComponents.h"
#include "tests/game/ui/MainPanelTest.h"

namespace game::testing {

class SkinPanelsTest : public MainPanelTest {
protected:
    void SetUp() override {
        MainPanelTest::SetUp();
        RegisterSkinComponents();
        // The skin pictures borrow the avatar's head from its template.
        engine::RegisterPhysicsComponents();
        RegisterRunnerComponents();
        engine::GameObject& rootObject = ui->GetGameObject();
        engine::DestroyImmediate(ui);
        ui = nullptr;
        root = rootObject.AddComponent<UIRoot>();
    }

    MainPanel* OpenMain(int level) {
        DataContral::playerData->Level = level;
        return root->Add<MainPanel>();
    }
    static WorldInfo& Saved() { return DataContral::GetCurrentWorldData(); }
    static engine::Button* ButtonAt(const engine::Transform& t, const char* path) {
        engine::Transform* node = t.Find(path);
        return node ? node->GetGameObject().GetComponent<engine::Button>() : nullptr;
    }

    UIRoot* root = nullptr;
};

}  // namespace game::testing
