// The level's ending on the authored avatar: the glide to the centre at the finish line, the
// boss's flight by timing and count, the payout, the failure, diamonds and the knock-back.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/core/Time.h"
#include "engine/physics/RagdollPuppet.h"
#include "game/runner/AttackBoss.h"
#include "game/runner/BossIdle.h"
#include "game/runner/CameraControl.h"
#include "game/runner/FinaleComponents.h"
#include "game/runner/GameContral.h"
#include "game/runner/Hit.h"
#include "game/runner/InputManager.h"
#include "game/runner/RunnerPool.h"
#include "game/runner/TrackItemComponents.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Puts the avatar on the track at (x, z), lateral target x, as if it had run there.
struct Track : BasePlayer {
    // Deriving from BasePlayer gives access to its protected fields, and a member pointer named
    // through Track still has the type of a BasePlayer member, so it applies to any player. The
    // lateral target is set along with x, otherwise the avatar would start sliding back to its old
    // target. The transform is not touched here; callers run a frame to bring it up to date.
    static void Put(BasePlayer& p, float x, float z) {
        p.*(&Track::m_XPos) = x;
        p.*(&Track::m_ZPos) = z;
        p.*(&Track::m_TargetPosition) = x;
    }
};

// Game time rather than unscaled time, so the slow motion at the hit does not stretch the
// durations measured below.
double Now() {
    return engine::Time::GetTime();
}

class FinaleTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        // Authored objects name their components by type, so the types have to be registered
        // before such an object is loaded.
        engine::RegisterAnimComponents();
        RegisterTrackItemComponents();
        RegisterFinaleComponents();
        m_Camera = GameObject::Create("Camera")->AddComponent<CameraControl>();
        // Records each request and still passes it to the real pool, so effects do appear in the
        // scene. Name and parent share an index in the two lists; a test that pairs them must
        // clear both together.
        Services->OnGetResources = [this](const std::string& name, Transform* parent) {
            m_Spawned.push_back(name);
            m_SpawnedUnder.push_back(parent);
            return RunnerPool::Spawn(name, parent);
        };
        Services->OnShowBattle = [this] { m_BattleAt.push_back(Now()); };
        Services->OnOpenWinPanel = [this](float money) {
            m_Win.push_back(money);
            // Shared by the win and the fail panel: it holds the time of whichever opened last.
            m_ResultAt = Now();
        };
        Services->OnOpenFailPanel = [this] {
            ++m_Fails;
            m_ResultAt = Now();
        };
        Services->OnLevelEnd = [this](int level, bool win) { m_Ends.emplace_back(level, win); };
    }
    void TearDown() override {
        // MakeLevel reuses a controller that is already set, so one left here would reach the next
        // test.
        GameContral::Inst.Reset();
        RunnerTest::TearDown();
    }

    // The initialised avatar at (x, z) on the ground, with the shipped data and an income value.
    Player* Avatar(float x = 0.0f, float z = 0.0f, float income = 0.0f) {
        LoadData();
        if (income != 0.0f) {
            // Works on a copy of the tables and hands the whole copy back. An income of 0 skips
            // this and keeps the shipped value. Tests that call Avatar repeatedly rely on LoadData
            // to undo the income of the previous call.
            GameConfigurations tables = *DataContral::GetExcleData();
            tables.m_WidthData.at(0).Value = income;
            DataContral::SetExcleData(std::move(tables));
        }
        MakeGround();
        Player* p = MakeAvatar();
        if (p == nullptr)
            return nullptr;
        p->Init();
        // The position goes in after Init, and the frame that follows carries it to the transform
        // before a test reads it.
        Track::Put(*p, x, z);
        Frames(1);
        return p;
    }

    // A level controller that never wakes, holding a map with the authored boss at "Reward/BossPuppet".
    Transform* MakeLevel(float bossZ) {
        // The controller is made once and kept, while each call builds a new map and points Map at
        // it. The caller destroys the old map before asking for another.
        if (!GameContral::Inst)
            GameContral::Inst = GameObject::CreateTemplate("GameContral")->AddComponent<GameContral>();
        GameObject* map = GameObject::Create("L1");
        GameObject* reward = GameObject::Create("Reward");
        reward->GetTransform().SetParent(&map->GetTransform(), false);
        reward->GetTransform().SetPosition(Vector3(0.0f, 0.0f, bossZ));
        GameObject* tpl = engine::Resources::Load("Reward/BossPuppet");
        if (tpl == nullptr)
            return nullptr;
        engine::Instantiate(*tpl, &reward->GetTransform());
        GameContral::Inst->Map = &map->GetTransform();
        return map->GetTransform().Find("Reward/BossPuppet");
    }

    std::vector<std::string> m_Spawned;
    std::vector<Transform*> m_SpawnedUnder;
    std::vector<double> m_BattleAt;
    CameraControl* m_Camera = nullptr;
    std::vector<float> m_Win;
    int m_Fails = 0;
    double m_ResultAt = -1.0;
    std::vector<std::pair<int, bool>> m_Ends;
};

// Events are noticed on whole frames, so time checks allow a frame or two of lateness.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(FinaleTest, FinishLineGlidesToTheCentreAndTenOnAndShowsTheAttackControlAfterTwoAndAHalfSeconds) {
    GameObject* input = GameObject::Create("InputManager");
    input->AddComponent<InputManager>()->IsReady = true;
    Player* p = Avatar(1.5f, 120.0f);
    ASSERT_NE(p, nullptr);
    ASSERT_NEAR(p->GetTransform().GetPosition().x, 1.5f, 1e-4f);
    const double t0 = Now();
    p->End();
    EXPECT_TRUE(p->IsWin);
    EXPECT_FALSE(InputManager::Instance()->IsReady);
    EXPECT_FALSE(p->GetHasInput());
    EXPECT_EQ(m_Camera->GetCameraAnglePreset(), CameraAnglePreset::Side);

    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // more frame.
    ASSERT_TRUE(FramesUntil([&] { return Now() - t0 >= 2.0 - 1e-6; }, 3.0f));
    const Vector3 at = p->GetTransform().GetPosition();
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    // The glide covers ten units from the finish at z 120 while x goes from 1.5 to 0.
    EXPECT_NEAR(at.z, 130.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_Camera->Scale, 1.0f);  // the side view was reached in 0.5 s
    EXPECT_TRUE(m_BattleAt.empty());

    ASSERT_TRUE(FramesUntil([&] { return !m_BattleAt.empty(); }, 2.0f));
    // Half a second after the glide has ended, counted from End.
    EXPECT_NEAR(m_BattleAt[0] - t0, 2.5, 2 * kFrame);
    // Two more seconds, to show that the control is not offered a second time.
    Frames(120);
    EXPECT_EQ(m_BattleAt.size(), 1u);
}

// Flight distance and time keep a ratio of 40 units per second in the rows that fly. 0.5 * 20 = 10
// gives 12 units and 1.0 * 50 = 50 gives 60, so 1.2 units per point; at that rate 1.2 * 100 would
// give 144, but the row expects 120, so the growth is bounded.
TEST_F(FinaleTest, BossFlightGrowsWithTimingAndCountAndTheResultFollowsSoonAfterTheLanding) {
    // The attack's timing factor moves only the boss; the payout stays (1 + 0.5) * 40.
    struct Case {
        float multiple;
        int count;
        float distance, seconds;
    } cases[] = {
        {1.2f, 100, 120.0f, 3.0f},
        {0.5f, 20, 12.0f, 0.3f},
        {1.0f, 50, 60.0f, 1.5f},
        {1.0f, 0, 0.0f, 0.0f},  // a count of 0 reaches the boss too: no flight, still a result
    };
    Player* p = Avatar(0.0f, 130.0f, 0.5f);
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("multiple " + std::to_string(c.multiple) + " count " + std::to_string(c.count));
        EXPECT_NEAR(GetBossFlightScale(c.multiple, c.count), c.seconds / kFlightSecondsPerScale, 1e-6f);
        Transform* boss = MakeLevel(140.0f);
        ASSERT_NE(boss, nullptr);
        auto* puppet = boss->GetGameObject().GetComponentInChildren<engine::RagdollPuppet>();
        ASSERT_NE(puppet, nullptr);
        // One avatar plays all rows, so whatever the last attack left is put back, and the checks
        // below can only see what this attack did. The count is written directly because AdjustNum
        // down to 0 would end the run as a failure.
        p->InitNum = c.count;
        p->IsWin = true;
        p->TargetTra.Reset();
        p->CamScale = 0.0f;
        m_Camera->SwitchCamMode(CameraAnglePreset::Side, 0.0f);
        m_Spawned.clear();
        const size_t wins = m_Win.size();
        const Vector3 from = boss->GetPosition();

        const double t0 = Now();
        p->AttackBoss(c.multiple);
        ASSERT_TRUE(FramesUntil([&] { return puppet->IsDead(); }, 3.0f));
        // The hit comes 1.9 s after the attack starts, whatever the timing and count.
        EXPECT_NEAR(Now() - t0, 1.9, 1.5 * kFrame);
        EXPECT_EQ(m_Camera->GetCameraAnglePreset(), CameraAnglePreset::Boss);
        EXPECT_EQ(p->TargetTra.Get(), boss);
        EXPECT_NE(std::find(m_Spawned.begin(), m_Spawned.end(), "Spark"), m_Spawned.end());
        // The hit lands in slow motion, which eases off on its own.
        EXPECT_LT(engine::Time::GetTimeScale(), 0.5f);

        float peak = from.y;
        // The condition doubles as a sampler: it runs while frames pass and keeps the highest
        // point, then stops at the new win.
        ASSERT_TRUE(FramesUntil(
            [&] {
                peak = std::max(peak, boss->GetPosition().y);
                return m_Win.size() > wins;
            },
            12.0f));
        // Hit, flight and result delay follow one another, and each may round up to a frame, hence
        // the wider tolerance. The first row's flight ends at 1.9 + 3.0 = 4.9 s, before the delay.
        EXPECT_NEAR(m_ResultAt - t0, 1.9 + c.seconds + kResultDelay, 2.5 * kFrame);
        EXPECT_FLOAT_EQ(engine::Time::GetTimeScale(), 1.0f);
        // It flew in an arc and came down with a burst where it landed.
        if (c.distance > 0.0f) {
            EXPECT_GT(peak - from.y, 1.5f);
        }
        EXPECT_NE(std::find(m_Spawned.begin(), m_Spawned.end(), "BossLand"), m_Spawned.end());
        EXPECT_NEAR(boss->GetPosition().z - from.z, c.distance, 1e-3f);
        // The boss comes to rest one unit above its starting height, even in the row without a
        // flight.
        EXPECT_NEAR(boss->GetPosition().y - from.y, 1.0f, 1e-3f);
        EXPECT_FLOAT_EQ(p->CamScale, 1.0f);
        EXPECT_FLOAT_EQ(m_Win.back(), 60.0f);
        ASSERT_FALSE(m_Ends.empty());
        EXPECT_EQ(m_Ends.back(), std::make_pair(1, true));
        // Removes this row's boss before MakeLevel builds the next one.
        engine::DestroyImmediate(&GameContral::Inst->Map->GetGameObject());
    }
    // Exactly one payout per attack; a repeated one would show up here.
    EXPECT_EQ(m_Win.size(), std::size(cases));
}

TEST_F(FinaleTest, TheWaitingBossBreathesWithItsArmsDownAndFlinchesAtTheWhip) {
    Player* p = Avatar(0.0f, 130.0f);
    ASSERT_NE(p, nullptr);
    Transform* boss = MakeLevel(140.0f);
    ASSERT_NE(boss, nullptr);
    auto* idle = boss->GetGameObject().GetComponentInChildren<BossIdle>();
    ASSERT_NE(idle, nullptr) << "the shipped boss has its idle";
    Transform* forearm = boss->Find("Puppet/LowerArm.L");
    Transform* head = boss->Find("Puppet/Head");
    ASSERT_NE(forearm, nullptr);
    ASSERT_NE(head, nullptr);
    // The idle needs a frame to replace the standing pose before the arms are measured.
    Frames(1);
    // The ragdoll's standing pose holds the arms out at shoulder height (1.42).
    const float hanging = forearm->GetLocalPosition().y;
    EXPECT_LT(hanging, 1.2f);
    float low = head->GetLocalPosition().y, high = low;
    // A second and a half of breathing, judged by the range of the head's height and not by its
    // phase.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        low = std::min(low, head->GetLocalPosition().y);
        high = std::max(high, head->GetLocalPosition().y);
    }
    EXPECT_GT(high - low, 0.01f) << "the boss breathes";

    p->AttackBoss(1.0f);
    const double t0 = Now();
    // A quarter of a second is long before the hit at 1.9 s, so the boss is still alive and this
    // is the flinch alone.
    ASSERT_TRUE(FramesUntil([&] { return Now() - t0 >= 0.25; }, 1.0f));
    EXPECT_GT(idle->GetFlinch(), 0.9f);
    EXPECT_GT(forearm->GetLocalPosition().y, hanging + 0.2f) << "the arms come up to guard";
    EXPECT_LT(head->GetLocalPosition().z, -0.05f) << "the head is thrown back";
    engine::DestroyImmediate(&GameContral::Inst->Map->GetGameObject());
}

// The payout is (multiplier + income) * 40, with a multiplier of 1 if no block was touched: (1 +
// 0.5) * 40 = 60 and (3 + 0.5) * 40 = 140. In the second row the larger block would have paid 80;
// the later 1.5 replaces it and pays 60.
TEST_F(FinaleTest, WinPaysTheLastBlocksMultiplierPlusIncomeTimesFortyAndReportsTheLevel) {
    struct Case {
        std::vector<float> blocks;
        float income;
        int savedLevel;
        float payout;
    } cases[] = {
        {{}, 0.5f, 0, 60.0f},
        {{2.0f, 1.5f}, 0.0f, 4, 60.0f},  // the last block touched wins
        {{3.0f}, 0.5f, 29, 140.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("payout " + std::to_string(c.payout));
        Player* p = Avatar(0.0f, 0.0f, c.income);
        ASSERT_NE(p, nullptr);
        // Set after Avatar, which loads the saved data. The saved level counts from 0 and the
        // reported one from 1, so 29 is reported as 30.
        DataContral::playerData->Level = c.savedLevel;
        for (float m : c.blocks)
            p->SetMultiple(m);
        p->IsWin = true;
        p->Finish();
        ASSERT_FALSE(m_Win.empty());
        EXPECT_FLOAT_EQ(m_Win.back(), c.payout);
        EXPECT_EQ(m_Ends.back(), std::make_pair(c.savedLevel + 1, true));
        // Avatar makes a new one for each row, so the old one has to go first.
        engine::DestroyImmediate(&p->GetGameObject());
    }
}

TEST_F(FinaleTest, CountFallingToZeroBurstsAtOnceAndOpensTheFailPanelASecondLater) {
    Player* p = Avatar(0.0f, 10.0f);
    ASSERT_NE(p, nullptr);
    DataContral::playerData->Level = 6;
    // Read before the count drops, because the burst is expected where the head was at that
    // moment.
    const Vector3 head = p->Head->GetPosition();
    m_Spawned.clear();
    const double t0 = Now();
    // Takes three more than there are, so the check for 0 also shows that the count does not go
    // negative.
    p->AdjustNum(-(p->InitNum + 3));
    EXPECT_EQ(p->InitNum, 0);
    EXPECT_NE(std::find(m_Spawned.begin(), m_Spawned.end(), "Death"), m_Spawned.end());
    // The avatar is switched off at once, yet the panel still has to open a second later, so that
    // wait must outlive the avatar's own activity.
    EXPECT_FALSE(p->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(p->GetAutoMoveForward());
    GameObject* death = GameObject::Find("Death");
    ASSERT_NE(death, nullptr);
    EXPECT_NEAR(engine::Distance(death->GetTransform().GetPosition(), head), 0.0f, 1e-4f);

    ASSERT_TRUE(FramesUntil([&] { return m_Fails > 0; }, 3.0f));
    EXPECT_NEAR(m_ResultAt - t0, 1.0, 1.5 * kFrame);
    EXPECT_TRUE(m_Win.empty());
    ASSERT_EQ(m_Ends.size(), 1u);
    EXPECT_EQ(m_Ends[0], std::make_pair(7, false));
}

TEST_F(FinaleTest, EveryContactShowsItsOwnPooledEffect) {
    Player* p = Avatar(0.0f, 20.0f);
    ASSERT_NE(p, nullptr);
    // Growing first keeps the later cut by 2 well above zero; a cut that emptied the count would
    // end the run instead.
    p->AdjustNum(4);
    struct Case {
        const char* what;
        std::function<void()> contact;
        const char* effect;
        Transform* under;  // null: placed in the world
    } cases[] = {
        {"growth", [&] { p->AdjustNum(3); }, "GrowPop", nullptr},
        {"cut", [&] { p->AdjustNum(-2); }, "CutBits", nullptr},
        {"knock", [&] { p->Hit(p->GetTransform().GetPosition() + Vector3(0.0f, 0.0f, 1.0f)); }, "EdgeFlash",
         &m_Camera->GetTransform()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Spawned.clear();
        m_SpawnedUnder.clear();
        c.contact();
        auto it = std::find(m_Spawned.begin(), m_Spawned.end(), c.effect);
        ASSERT_NE(it, m_Spawned.end());
        // The position of the name in one list finds the parent in the other, which shows whether
        // the effect was placed in the world or fixed to the camera.
        EXPECT_EQ(m_SpawnedUnder[static_cast<size_t>(it - m_Spawned.begin())], c.under);
        Frames(2);
    }
}

// The landing lies five units from the avatar, directly away from the blow on the ground plane,
// with the avatar's own height kept. For the diagonal the direction is (3, 4) / 5, so (0, 20)
// becomes (3, 24). Then x is held within the bound: 2.5 + 5 = 7.5 becomes 3, and a bound of 0 pins
// x to the centre. A blow at the avatar's own place has no direction and moves nothing.
TEST_F(FinaleTest, KnockBackLandsFiveUnitsAwayInsideTheLateralBound) {
    struct Case {
        const char* what;
        Vector3 p, blow;
        float maxX;
        Vector3 landing;
    } cases[] = {
        {"straight ahead", {0, 0.65f, 20}, {0, 1, 21}, 3, {0, 0.65f, 15}},
        {"from the side near the bound", {2.5f, 0.65f, 20}, {1.5f, 0, 20}, 3, {3, 0.65f, 20}},
        {"from the other side", {-2.5f, 0.65f, 20}, {-1, 0, 20}, 3, {-3, 0.65f, 20}},
        {"diagonal from behind", {0, 0.65f, 20}, {-3, 0, 16}, 10, {3, 0.65f, 24}},
        {"at its own place (height aside)", {1, 0.65f, 20}, {1, 5, 20}, 3, {1, 0.65f, 20}},
        {"bound never set", {0, 0.65f, 20}, {-1, 0, 20}, 0, {0, 0.65f, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 got = GetHitLanding(c.p, c.blow, c.maxX);
        EXPECT_NEAR(got.x, c.landing.x, 1e-5f);
        EXPECT_NEAR(got.y, c.landing.y, 1e-5f);
        EXPECT_NEAR(got.z, c.landing.z, 1e-5f);
    }
}

TEST_F(FinaleTest, KnockBackGlidesInAQuarterSecondAndTakesTheLandingAsLateralTarget) {
    struct Case {
        const char* what;
        float x, z;
        Vector3 blow;
        float landX, landZ;
    } cases[] = {
        {"bumper ahead", 0.0f, 20.0f, {0, 1, 21}, 0.0f, 15.0f},
        {"rival at the side", 2.5f, 40.0f, {1.5f, 0, 40}, 3.0f, 40.0f},
    };
    Player* p = Avatar();
    ASSERT_NE(p, nullptr);
    // Without a bound the sideways landing would be pinned to x 0.
    p->m_MaxXPosition = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Track::Put(*p, c.x, c.z);
        Frames(1);
        Hit(*p, c.blow);
        EXPECT_FALSE(p->GetHasInput());
        Frames(6);  // 0.1 s: on the way, not there yet
        const Vector3 mid = p->GetTransform().GetPosition();
        EXPECT_GT(std::abs(mid.x - c.landX) + std::abs(mid.z - c.landZ), 0.05f);
        // Sixteen frames since the blow, about 0.27 s, just past the quarter second.
        Frames(10);
        const Vector3 at = p->GetTransform().GetPosition();
        EXPECT_NEAR(at.x, c.landX, 1e-4f);
        EXPECT_NEAR(at.z, c.landZ, 1e-4f);
        EXPECT_FLOAT_EQ(p->GetTargetPosition(), c.landX);
        // Had the lateral target stayed at the old x, the avatar would drift back during this half
        // second.
        Frames(30);
        EXPECT_NEAR(p->GetTransform().GetPosition().x, c.landX, 1e-4f);  // no slide back
    }
}

TEST_F(FinaleTest, EachDiamondAddsExactlyOneAndSendsItsCoinFromWhereItWas) {
    LoadData();
    std::vector<float> money;
    std::vector<Vector3> coins;
    // Reads the money inside the callback, so each entry is the balance at the moment of the event
    // and a change announced too early would show the old amount.
    struct Watch {
        std::vector<float>* seen;
        void On(const ObjectArray&) { seen->push_back(DataContral::GetCurrentWorld().GetMoney()); }
    } watch{&money};
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(&watch, &Watch::On));
    Services->OnShowMoneyTra = [&](const Vector3& pos) { coins.push_back(pos); };
    Player* p = MakeAvatar();
    ASSERT_NE(p, nullptr);
    p->AddDiamond(Vector3(10, 20, 0));
    p->AddDiamond(Vector3(30, 40, 0));
    // The loaded record starts at 100. Comparing the whole list checks both the amounts and that
    // there was no extra event.
    EXPECT_EQ(money, (std::vector<float>{101.0f, 102.0f})) << "one money change per diamond";
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(coins[0], Vector3(10, 20, 0));
    EXPECT_EQ(coins[1], Vector3(30, 40, 0));
}

}  // namespace
}  // namespace game::testing
