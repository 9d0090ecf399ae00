// Fixture for the free-roam mode: the whole game's components, the shipped tables and fresh save
// records, and the shipped arena "Play" loaded with or without its crowd.
#pragma once

#include "app/modules/Modules.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/freeroam/AI.h"
#include "game/freeroam/AIMap.h"
#include "game/freeroam/FreePlayer.h"
#include "game/ui/VFX.h"
#include "tests/game/ShippedData.h"
#include "tests/support/EngineTest.h"

namespace game::testing {

class FreeRoamTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        polypod::RegisterModules();
        DataContral::ResetForTests();
        EvtDispatcher::ResetForTests();
        VFX::ResetForTests();
        engine::Resources::UnloadAll();
        engine::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        engine::Engine::Reset();
        DataContral::ResetForTests();
        EvtDispatcher::ResetForTests();
        VFX::ResetForTests();
        engine::Resources::UnloadAll();
        EngineTest::TearDown();
    }
    static void LoadData() { LoadShippedData(ContentDir()); }
    /// The arena on its first frame. Without the crowd the people are removed and the crowd owner
    /// (spawning and countdown) is switched off, so nothing walks into the monster by chance.
    FreePlayer* LoadArena(bool withCrowd) {
        engine::SceneManager::LoadScene("Play");
        Frames(1);
        if (!withCrowd) {
            if (AIMap::Inst)
                AIMap::Inst->GetGameObject().SetActive(false);
            for (AI* person : engine::FindObjectsOfType<AI>())
                engine::Destroy(&person->GetGameObject());
            Frames(1);
        }
        return FreePlayer::Inst.Get();
    }
    static float Money() { return DataContral::GetCurrentWorld().GetMoney(); }
    static void SetMoney(float money) { DataContral::GetCurrentWorldData().Money = money; }
    /// The monster put at p (on the ground plane at its own height).
    static void MoveTo(FreePlayer& p, float x, float z) {
        engine::Transform& t = p.GetTransform();
        t.SetPosition({x, t.GetPosition().y, z});
    }
};

}  // namespace game::testing
