// Panels that open by themselves must not stop the bot: it closes them and plays on.
#include "game/bot/AutoPlayer.h"
#include "game/ui/EvolutionPanel.h"
#include "game/ui/UIRoot.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

using BotPanelsTest = ScenarioFixture;

TEST_F(BotPanelsTest, TheBotClosesTheEvolutionPanelThatARankAdvanceOpens) {
    ASSERT_TRUE(BootToRunner());
    AutoPlayer& bot = AddBot(true, false);
    EvolutionPanel::Open(true);
    ASSERT_NE(UIRoot::Inst->Get<EvolutionPanel>(), nullptr);
    EXPECT_TRUE(Until([] { return UIRoot::Inst->Get<EvolutionPanel>() == nullptr; }, 5.0f))
        << "the bot left the evolution panel open";
    EXPECT_TRUE(Until([&] { return bot.GetLevelsPlayed() >= 1; }, 90.0f)) << "the level did not go on";
}

}  // namespace
}  // namespace game::testing
