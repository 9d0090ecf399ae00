// Every map played by the bot from the count upgrade a player has at that point of the curve, and
// again with the finger held still: the bot wins each map, and from map 6 on a run that never
// steers does not. Each case prints its row of the map table.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "game/bot/AutoPlayer.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"
#include "game/runner/TriggerItem.h"
#include "game/ui/FailPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

// The count upgrade level met on map n: two levels every three maps, up to the third rank's cap of
// 20. A fresh run of the bot owns at least this much there (it buys about 0.7 count levels a map).
int CountLevelFor(int map) {
    return std::min(20, 2 * map / 3);
}

struct Outcome {
    bool won = false;
    int count = 0;
    float payout = 0.0f;
    float seconds = 0.0f;  // length of the track to the finish line at the starting speed
};

class MapSweepTest : public ScenarioFixture, public ::testing::WithParamInterface<int> {
protected:
    Outcome PlayMap(int map, bool steer) {
        Outcome out;
        EXPECT_TRUE(BootToRunner());
        EXPECT_TRUE(EnterLevel(map - 1, CountLevelFor(map)));
        for (TriggerItem* item :
             GameContral::Inst->Map->GetGameObject().GetComponentsInChildren<TriggerItem>(true)) {
            if (item->ItemType == TriggerType::End)
                out.seconds = item->GetTransform().GetPosition().z / 5.0f;
        }
        AutoPlayer& bot = AddBot(steer, false);
        bot.Arena = false;  // the maps are measured: the free-roam offer of every fifth level is declined
        // A run knocked back by a stronger rival again and again never ends: that is a loss too.
        Until(
            [] {
                return UIRoot::Inst->Get<WinPanel>() != nullptr || UIRoot::Inst->Get<FailPanel>() != nullptr;
            },
            80.0f);
        out.count = Avatar() != nullptr ? Avatar()->InitNum : 0;
        if (engine::Ref<WinPanel> win = UIRoot::Inst->Get<WinPanel>()) {
            out.won = true;
            Until([&] { return win && win->IsFinish; }, 10.0f);
            out.payout = win ? win->MultipleMoney : 0.0f;
        }
        EXPECT_LE(bot.GetLevelsPlayed(), 1);
        return out;
    }
};

TEST_P(MapSweepTest, TheBotWinsAndARunWithoutSteeringDoesNotFromMap6On) {
    const int map = GetParam();
    const Outcome bot = PlayMap(map, true);
    TearDown();
    SetUp();
    const Outcome still = PlayMap(map, false);
    std::printf("| L%d | %.1f | %d | %s | %s | %d | %.0f |\n", map, bot.seconds, CountLevelFor(map),
                bot.won ? "yes" : "no", still.won ? "yes" : "no", bot.count, bot.payout);
    EXPECT_TRUE(bot.won);
    EXPECT_GE(bot.seconds, 25.0f);
    EXPECT_LE(bot.seconds, 45.0f);
    if (map >= 6) {
        EXPECT_FALSE(still.won);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, MapSweepTest, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[8];
                             std::snprintf(name, sizeof name, "L%d", info.param);
                             return std::string(name);
                         });

}  // namespace
}  // namespace game::testing
