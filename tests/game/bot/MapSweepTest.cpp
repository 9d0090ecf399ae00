// Every map played three ways from the count upgrade the bot really owns there: by the skilled bot
// (skill 1), by a middling one (skill 0.5) and with the finger held still. The skilled bot wins each
// map, no run without steering wins from map 6 on, and the middling bot's results are the curve
// below: most of the first ten maps won, a clear share of the last ten lost. Each case prints its
// row of the map table.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "game/bot/AutoPlayer.h"
#include "game/data/DataContral.h"
#include "game/data/WorldModel.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"
#include "game/runner/TriggerItem.h"
#include "game/ui/FailPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

struct MapRow {
    int countUpgrade;  // the count upgrade the bot owns when it meets the map
    bool middlingWins;
};

// Count upgrades: what the bot had bought on reaching each map in a 216,000-frame headless
// autoplay (--seed 1, a fresh save, skill 1), read off its "AutoPlayer: level N (map N) ..." lines.
// Middling results: what skill 0.5 does on each map from that upgrade.
constexpr std::array<MapRow, 30> kMaps{{
    {0, true},   {2, true},   {5, true},   {5, true},   {5, true},    // L1-L5
    {5, true},   {5, true},   {8, true},   {10, false}, {10, true},   // L6-L10
    {10, false}, {10, true},  {10, false}, {12, true},  {14, true},   // L11-L15
    {15, false}, {15, true},  {15, true},  {15, true},  {15, false},  // L16-L20
    {15, true},  {16, true},  {18, false}, {19, false}, {20, false},  // L21-L25
    {20, true},  {20, false}, {20, true},  {20, false}, {20, false},  // L26-L30
}};

constexpr float kMiddling = 0.5f;

// Saved levels past map 30 (0-based) that the autoplay played as runner levels (it spends every
// fifth in the arena), with the count upgrade it owned there; its speed upgrade runs about one
// level behind the count.
struct ScaledLevel {
    int level;
    int countUpgrade;
};
constexpr ScaledLevel kScaledLevels[] = {{41, 23}, {52, 25}, {61, 28}};

struct Outcome {
    bool won = false;
    bool ended = false;  // a result panel came up (no panel: stuck behind a stronger rival)
    int count = 0;
    float seconds = 0.0f;  // length of the track to the finish line at the starting speed
};

class MapSweepTest : public ScenarioFixture, public ::testing::WithParamInterface<int> {
protected:
    // steer false: the finger never moves; else the bot steers at skill.
    Outcome PlayMap(int map, bool steer, float skill) {
        Outcome out;
        EXPECT_TRUE(BootToRunner());
        EXPECT_TRUE(EnterLevel(map - 1, kMaps[map - 1].countUpgrade));
        for (TriggerItem* item :
             GameContral::Inst->Map->GetGameObject().GetComponentsInChildren<TriggerItem>(true)) {
            if (item->ItemType == TriggerType::End)
                out.seconds = item->GetTransform().GetPosition().z / 5.0f;
        }
        AutoPlayer& bot = AddBot(steer, false);
        bot.Arena = false;  // the maps are measured: the free-roam offer of every fifth level is declined
        bot.Skill = skill;
        // A run knocked back by a stronger rival again and again never ends: that is a loss too.
        Until(
            [] {
                return UIRoot::Inst->Get<WinPanel>() != nullptr || UIRoot::Inst->Get<FailPanel>() != nullptr;
            },
            80.0f);
        out.count = Avatar() != nullptr ? Avatar()->InitNum : 0;
        out.won = UIRoot::Inst->Get<WinPanel>() != nullptr;
        out.ended = out.won || UIRoot::Inst->Get<FailPanel>() != nullptr;
        EXPECT_LE(bot.GetLevelsPlayed(), 1);
        return out;
    }
    Outcome PlayAgain(int map, bool steer, float skill) {
        TearDown();
        SetUp();
        return PlayMap(map, steer, skill);
    }
};

// How a run ended: won, or lost by falling into a drop, by losing every tentacle, or stuck.
std::string Mark(const Outcome& o) {
    if (o.won)
        return "won (" + std::to_string(o.count) + ")";
    if (!o.ended)
        return "stuck";
    return o.count > 0 ? "fell" : "emptied";
}

TEST_P(MapSweepTest, SkilledWinsMiddlingFollowsTheCurveStillLosesFromMap6) {
    const int map = GetParam();
    const Outcome skilled = PlayMap(map, true, 1.0f);
    const Outcome middling = PlayAgain(map, true, kMiddling);
    const Outcome still = PlayAgain(map, false, 1.0f);
    std::printf("| L%d | %.1f | %d | %s | %s | %s |\n", map, skilled.seconds, kMaps[map - 1].countUpgrade,
                Mark(skilled).c_str(), Mark(middling).c_str(), Mark(still).c_str());
    EXPECT_TRUE(skilled.won);
    EXPECT_EQ(middling.won, kMaps[map - 1].middlingWins);
    EXPECT_GE(skilled.seconds, 25.0f);
    EXPECT_LE(skilled.seconds, 45.0f);
    if (map >= 6) {
        EXPECT_FALSE(still.won);
    }
}

TEST(MapCurveTest, TheMiddlingBotWinsMostEarlyMapsAndLosesAClearShareOfTheLastTen) {
    int earlyWins = 0, lateLosses = 0;
    for (int map = 1; map <= 10; ++map)
        earlyWins += kMaps[map - 1].middlingWins ? 1 : 0;
    for (int map = 21; map <= 30; ++map)
        lateLosses += kMaps[map - 1].middlingWins ? 0 : 1;
    EXPECT_GE(earlyWins, 8);
    EXPECT_GE(lateLosses, 5);
}

// After map 30 the maps come round again with every amount scaled up (GameContral::GetMapScale):
// the skilled bot still wins them with the count and speed upgrades it owns by then (the same
// autoplay).
class ScaledMapTest : public MapSweepTest {};

TEST_P(ScaledMapTest, TheSkilledBotWinsTheMapsComeRoundAgain) {
    const auto [level, countUpgrade] = kScaledLevels[GetParam()];
    EXPECT_TRUE(BootToRunner());
    DataContral::GetCurrentWorld().Speed.SetLV(countUpgrade - 1);
    EXPECT_TRUE(EnterLevel(level, countUpgrade));
    ASSERT_GT(GameContral::GetMapScale(level), 1.0f);
    AddBot(true, false).Arena = false;
    Until(
        [] { return UIRoot::Inst->Get<WinPanel>() != nullptr || UIRoot::Inst->Get<FailPanel>() != nullptr; },
        80.0f);
    std::printf("| level %d (L%d x%.1f) | %d | %s (%d) |\n", level + 1, GameContral::GetMapNum(level),
                GameContral::GetMapScale(level), countUpgrade, UIRoot::Inst->Get<WinPanel>() ? "won" : "lost",
                Avatar() ? Avatar()->InitNum : 0);
    EXPECT_NE(UIRoot::Inst->Get<WinPanel>(), nullptr);
}

// Under the sanitizers a run is several times slower (about 13 s of CPU a map for its three runs):
// there a sample of the curve is played, the first map, the first that must be steered, a middle
// one and three of the hard end, and one level of the later rounds; Release plays them all.
#if defined(__SANITIZE_ADDRESS__)
#define POLYPOD_SWEEP_SAMPLE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POLYPOD_SWEEP_SAMPLE 1
#endif
#endif

#ifdef POLYPOD_SWEEP_SAMPLE
const auto kSweptMaps = ::testing::Values(1, 6, 12, 21, 27, 30);
const auto kScaledCases = ::testing::Values(2);
#else
const auto kSweptMaps = ::testing::Range(1, 31);
const auto kScaledCases = ::testing::Range(0, 3);
#endif

INSTANTIATE_TEST_SUITE_P(Levels, ScaledMapTest, kScaledCases);

INSTANTIATE_TEST_SUITE_P(Maps, MapSweepTest, kSweptMaps, [](const ::testing::TestParamInfo<int>& info) {
    char name[8];
    std::snprintf(name, sizeof name, "L%d", info.param);
    return std::string(name);
});

}  // namespace
}  // namespace game::testing
