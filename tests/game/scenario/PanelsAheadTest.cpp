#include <gtest/gtest.h>

#include <string>

#include "engine/content/Resources.h"
#include "game/ui/UIRoot.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

using PanelsAheadTest = ScenarioFixture;

// The panels every run opens are built on the quiet frames of start-up, so the frame each first
// opens in only copies its template; building them ahead opens nothing and logs nothing.
TEST_F(PanelsAheadTest, ThePanelsARunOpensLaterAreBuiltBeforeTheFirstLevelStarts) {
    ASSERT_TRUE(BootToRunner());
    ASSERT_TRUE(UIRoot::Inst);
    for (const char* panel : {"WinPanel", "NewLevelPanel"}) {
        EXPECT_TRUE(engine::Resources::IsLoaded(std::string("UI/") + panel)) << panel;
        EXPECT_EQ(UIRoot::Inst->GetByName(panel), nullptr) << panel << " built, not opened";
    }
    EXPECT_TRUE(engine::Resources::IsLoaded("UI/Cards/WheelZone")) << "the prefabs a panel names";
    EXPECT_EQ(LogErrors(), 0);
}

}  // namespace
}  // namespace game::testing
