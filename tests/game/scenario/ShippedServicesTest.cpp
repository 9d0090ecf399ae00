// The binary's own module set wires every service the lower layers call up through, and a set
// with one missing says so when the boot scene starts.
#include <memory>

#include "engine/core/Scene.h"
#include "game/data/DataContral.h"
#include "game/data/PlayerInfo.h"
#include "game/foundation/GameServices.h"
#include "game/platform/SdkBridgeService.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/EffectsPoolService.h"
#include "game/ui/MainPanel.h"
#include "game/ui/PanelsService.h"
#include "game/ui/UIRoot.h"
#include "game/ui/VFX.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

class ShippedServicesTest : public ScenarioFixture {
protected:
    void TearDown() override {
        TutorialManager::ResetForTests();
        ScenarioFixture::TearDown();
    }
};

TEST_F(ShippedServicesTest, TheModuleSetInstallsTheGamesOwnServices) {
    // SetUp registered the modules exactly as the binary does.
    EXPECT_TRUE(GameServices::Missing().empty());
    EXPECT_NE(dynamic_cast<PanelsService*>(&GameServices::Panels()), nullptr);
    EXPECT_NE(dynamic_cast<EffectsPoolService*>(&GameServices::Pool()), nullptr);
    EXPECT_NE(dynamic_cast<SdkBridgeService*>(&GameServices::Sdk()), nullptr);
    EXPECT_NE(dynamic_cast<TutorialService*>(&GameServices::Tutorial()), nullptr);

    ASSERT_TRUE(BootToRunner());
    // The level controller opened its panel through the boundary, the pool is the scene's.
    EXPECT_NE(UIRoot::Inst->Get<MainPanel>(), nullptr);
    engine::Transform* spark = GameServices::Pool().GetResources("Spark", nullptr);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->GetParent(), VFX::Tra.Get());
    GameServices::Pool().RemoveResources(*spark);
    GameServices::Sdk().LevelStart(1);
    EXPECT_EQ(LogCount("Publisher:LevelStarted:1"), 1);
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(ShippedServicesTest, AFreshSaveOpensTheTutorialOnceThroughTheLevelController) {
    ASSERT_TRUE(BootToRunner());
    EXPECT_EQ(LogCount("TutorialManager: the first-run tutorial starts"), 1);
    EXPECT_FALSE(DataContral::playerData->ShowNewPlayerTutorial);
    EXPECT_TRUE(TutorialManager::IsShowTutorial()) << "its steps wait for the player";
    ASSERT_TRUE(EnterLevel(0, 0));
    EXPECT_EQ(LogCount("TutorialManager: the first-run tutorial starts"), 1);
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(ShippedServicesTest, ABootWithAServiceMissingLogsItsName) {
    GameServices::Install({std::make_shared<PanelsService>(), std::make_shared<EffectsPoolService>(),
                           std::make_shared<SdkBridgeService>(), nullptr});
    engine::SceneManager::LoadScene("Boot");
    Frames(2);
    EXPECT_EQ(LogCount("services: Tutorial is not installed when the boot scene started"), 1);
    EXPECT_EQ(LogErrors(), 1);
}

}  // namespace
}  // namespace game::testing
