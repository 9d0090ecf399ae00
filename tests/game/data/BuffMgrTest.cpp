/*
 * Steps the buff manager by hand and compares what the buffs report with what is expected. Make
 * gives a buff callbacks that write its start, its end and the time left at a tick into the test's
 * Trace, so the order of calls can be checked afterwards. The tests add buffs, move the clock with
 * BuffUpdate and then read the list, the lookups and the trace. A buff whose type is already
 * active is merged into the running one, so tests that need several buffs at once use different
 * types.
 */
#include "game/data/BuffMgr.h"
#include "game/data/CashBuff.h"
#include "game/data/ClickBuff.h"
#include "game/data/DoubleBuff.h"
#include "tests/game/data/DataTest.h"

namespace game::testing {
namespace {

struct Trace {
    std::vector<std::string> calls;
    std::vector<float> ticks;
};

class CountingBuff : public ClickBuff {
public:
    using ClickBuff::ClickBuff;
    int durationAdds = 0;
    // Does not call the base version, yet the merge below still gives 2 + 3 = 5: the sum does not
    // depend on this hook.
    void DurationAdd() override { ++durationAdds; }
};

template <class T = ClickBuff>
std::shared_ptr<T> Make(Trace& t, const std::string& name, float d) {
    // The callbacks hold t by reference, so the Trace must outlive them; name is copied because
    // they run after Make has returned.
    return std::make_shared<T>(
        name, d, [&t, name] { t.calls.push_back("start " + name); },
        [&t](float left) { t.ticks.push_back(left); }, [&t, name] { t.calls.push_back("end " + name); });
}

class BuffMgrTest : public DataTest {
protected:
    BuffMgr& Mgr() { return BuffMgr::Inst(); }
    Trace t;
};

TEST_F(BuffMgrTest, SameTypeExtendsTheActiveBuffInsteadOfStartingAnother) {
    auto first = Make<CountingBuff>(t, "a", 2);
    Mgr().AddBuff(first);
    Mgr().AddBuff(Make<CountingBuff>(t, "b", 3));
    EXPECT_EQ(Mgr().allbuffs.size(), 1u);
    EXPECT_EQ(first->duration, 5);
    EXPECT_EQ(first->durationAdds, 1);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"start a"}));

    // Another type, or an overlying one, starts beside it.
    Mgr().AddBuff(Make<DoubleBuff>(t, "d", 1));
    auto overlying = Make<CountingBuff>(t, "c", 1);
    overlying->canOverlying = true;
    Mgr().AddBuff(overlying);
    EXPECT_EQ(Mgr().allbuffs.size(), 3u);
    EXPECT_TRUE(Mgr().HasBuff<DoubleBuff>());
    EXPECT_FALSE(Mgr().HasBuff<CashBuff>());
    EXPECT_FALSE(Mgr().HasBuff<ClickBuff>());  // exact type: CountingBuff is not ClickBuff here
    EXPECT_TRUE(Mgr().HasBuff(std::string("c")));
    // Both "a" and "c" have this type; the one added first is found.
    EXPECT_EQ(Mgr().GetBuff(std::type_index(typeid(CountingBuff))), first);
    EXPECT_EQ(Mgr().GetBuff(std::string("nothing")), nullptr);
}

TEST_F(BuffMgrTest, EndlessBuffTicksMinusOneAndIsNeverExtended) {
    auto endless = Make(t, "e", -1);
    Mgr().AddBuff(endless);
    // A duration of -1 means endless, so the 10 is dropped; adding it would leave 9.
    Mgr().AddBuff(Make(t, "more", 10));
    for (int i = 0; i < 3; ++i)
        Mgr().BuffUpdate(100);
    EXPECT_EQ(endless->duration, -1);
    EXPECT_EQ(t.ticks, (std::vector<float>{-1, -1, -1}));
    EXPECT_TRUE(Mgr().HasBuff());
    EXPECT_EQ(t.calls, (std::vector<std::string>{"start e"}));
}

TEST_F(BuffMgrTest, TimeLeftCountsFromTheManagersClockAndTheBuffEndsWhenItRunsOut) {
    Mgr().GameTime = 10;
    Mgr().AddBuff(Make(t, "a", 2));
    EXPECT_EQ(Mgr().allbuffs[0]->startTime, 10);
    // Time left is startTime + duration - GameTime: 10 + 2 - 10.5 = 1.5.
    Mgr().BuffUpdate(0.5f);
    EXPECT_EQ(t.ticks.back(), 1.5f);
    Mgr().BuffUpdate(1.0f);  // 11.5: 0.5 left
    EXPECT_TRUE(Mgr().HasBuff());
    Mgr().BuffUpdate(0.5f);  // 12: ends on this step
    EXPECT_EQ(t.ticks.back(), 0);
    EXPECT_FALSE(Mgr().HasBuff());
    EXPECT_EQ(t.calls.back(), "end a");
    EXPECT_EQ(Mgr().GetEnemyTime(), 12);
}

TEST_F(BuffMgrTest, BuffThatMovesIntoARemovedOnesPlaceWaitsForTheNextStep) {
    Mgr().AddBuff(Make<ClickBuff>(t, "short", 1));
    Mgr().AddBuff(Make<DoubleBuff>(t, "long", 5));
    t.ticks.clear();
    Mgr().BuffUpdate(1);
    EXPECT_EQ(t.ticks, (std::vector<float>{0}));  // "long" was skipped this step
    // The clock is at 2, so 5 - 2 = 3 is left: the skipped step cost a tick but no time.
    Mgr().BuffUpdate(1);
    EXPECT_EQ(t.ticks, (std::vector<float>{0, 3}));
}

TEST_F(BuffMgrTest, FramesDriveTheClockWithScaledTime) {
    Mgr().Init();
    Frames(1);
    Mgr().BuffUpdate();
    EXPECT_NEAR(Mgr().GameTime, 1.0f / 60, 1e-6);
}

TEST_F(BuffMgrTest, StopAllEndsInOrderAndEmptiesTheList) {
    Mgr().AddBuff(Make<ClickBuff>(t, "1", 5));
    // The endless buff gets its end call here too.
    Mgr().AddBuff(Make<DoubleBuff>(t, "2", -1));
    Mgr().AddBuff(Make<CashBuff>(t, "3", 5));
    Mgr().StopAllBuff();
    EXPECT_EQ(t.calls,
              (std::vector<std::string>{"start 1", "start 2", "start 3", "end 1", "end 2", "end 3"}));
    EXPECT_FALSE(Mgr().HasBuff());
}

TEST_F(BuffMgrTest, InitResetsTheClockAndResetForTestsDropsTheManager) {
    Mgr().GameTime = 40;
    Mgr().Init();
    EXPECT_EQ(Mgr().GameTime, 0);
    Mgr().AddBuff(Make(t, "a", 1));
    DataContral::ResetForTests();
    EXPECT_FALSE(BuffMgr::Inst().HasBuff());
}

}  // namespace
}  // namespace game::testing
