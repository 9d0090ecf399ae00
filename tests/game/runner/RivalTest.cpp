// Rival monsters from the authored prefab: their body by count, who wins a meeting with the
// avatar and how the tip shows it, the delayed walk to the end point, and the head stage that
// never runs more than one ahead of the player's own.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/data/Const.h"
#include "game/foundation/Palette.h"
#include "game/runner/AIPlayer.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/FinaleComponents.h"
#include "game/runner/RunnerPool.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Deriving from BasePlayer is what gives access here: &Track::m_XPos has the type of a pointer to
// a BasePlayer member, so it can be applied to a BasePlayer of another derived type, where writing
// p.m_XPos directly would be refused as protected access.
struct Track : BasePlayer {
    static void Put(BasePlayer& p, float x, float z) {
        p.*(&Track::m_XPos) = x;
        p.*(&Track::m_ZPos) = z;
        // The lateral target is set to the same x, so there is no gap left for the lateral step to
        // close and the player stays on the line it was put on.
        p.*(&Track::m_TargetPosition) = x;
    }
};

// Written as n / 255 for each channel, and matched through Same, which allows for float rounding.
const Color kGreen{0.0f, 200.0f / 255.0f, 33.0f / 255.0f, 1.0f};
const Color kRed{250.0f / 255.0f, 62.0f / 255.0f, 48.0f / 255.0f, 1.0f};

class RivalTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        RegisterFinaleComponents();
        LoadData();
        MakeGround();
        // Each request is recorded by name and then still served by the pool, so the tests can
        // look for an effect such as "Death" without losing the real object.
        Services->OnGetResources = [this](const std::string& name, Transform* parent) {
            m_Spawned.push_back(name);
            return RunnerPool::Spawn(name, parent);
        };
    }

    // The avatar with count num at (0, z).
    Player* Avatar(int num, float z) {
        Player* p = MakeAvatar();
        if (p == nullptr)
            return nullptr;
        p->Init();
        p->m_MaxXPosition = 3.0f;
        // AdjustNum takes a difference, not a total: from an InitNum of 5, a wanted count of 12
        // passes 7. Init has to run first, because the difference is read from InitNum.
        if (num != p->InitNum)
            p->AdjustNum(num - p->InitNum);
        Track::Put(*p, 0.0f, z);
        Frames(1);
        return p;
    }

    // A rival from the prefab at `at`, built on the next frame; with endOffset it walks there.
    AIPlayer* Rival(int num, const Vector3& at, float wait = 0.0f, const Vector3* endOffset = nullptr) {
        GameObject* tpl = engine::Resources::Load("Rival/AIPlayer");
        if (tpl == nullptr)
            return nullptr;
        // The settings go on a private variant, so the loaded prefab keeps its own values for the
        // next rival.
        GameObject* variant = engine::InstantiateTemplate(*tpl);
        auto* ai = variant->GetComponent<AIPlayer>();
        ai->InitNum = num;
        ai->WaitTime = wait;
        if (endOffset != nullptr) {
            GameObject* end = GameObject::CreateTemplate("EndPoint");
            end->GetTransform().SetParent(&variant->GetTransform(), false);
            // The offset is local to the rival: from (4, 0, 50), an offset of (0, 0, -8) puts the
            // end point at (4, 0, 42).
            end->GetTransform().SetLocalPosition(*endOffset);
        }
        // Placed before the copy wakes, so its end point is read where the rival stands.
        variant->GetTransform().SetPosition(at);
        GameObject* copy = engine::Instantiate(*variant);
        engine::DestroyImmediate(variant);
        // The component returned is the copy's own; ai belonged to the variant, which is already
        // destroyed.
        return copy->GetComponent<AIPlayer>();
    }

    // Empty slots are skipped, and a tentacle that exists but is not connected does not count.
    static int LiveTentacles(const AIPlayer& ai) {
        int n = 0;
        for (const auto& t : ai.Tentacles)
            n += t && t->IsConnect ? 1 : 0;
        return n;
    }
    static bool Same(const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
               std::abs(a.a - b.a) < 1e-5f;
    }

    // Names in the order they were requested since SetUp or the last clear; repeats are kept, so
    // they can be counted.
    std::vector<std::string> m_Spawned;
};

TEST_F(RivalTest, BodyFollowsTheCountWithTwoExtraTentaclesAndTheCountOnItsTip) {
    struct Case {
        int num, tentacles;
    } cases[] = {{0, 2}, {5, 7}, {30, 32}};
    float x = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.num));
        // The step of 10 puts the rivals at x = -10, 0 and 10, as the earlier ones are not
        // destroyed between cases.
        AIPlayer* ai = Rival(c.num, Vector3(x += 10.0f, 0.0f, 60.0f));
        ASSERT_NE(ai, nullptr);
        Frames(1);
        EXPECT_EQ(LiveTentacles(*ai), c.tentacles);
        EXPECT_EQ(ai->Num->GetText(), std::to_string(c.num));
        // The height runs linearly from MinH, reaching MaxH at a count of 70; a count of 30 lies
        // 3/7 of the way up. The head model's own offset uses 50 instead, giving 0.6 for 30.
        const float h = Const::MinH + (Const::MaxH - Const::MinH) * c.num / 70.0f;
        EXPECT_NEAR(ai->Head->GetLocalPosition().y, h, 1e-5f);
        EXPECT_NEAR(ai->OldH, h, 1e-5f);
        EXPECT_NEAR(ai->HeadModel->GetLocalPosition().y, c.num / 50.0f, 1e-5f);
        const float wide = BaseTentacle::GetWideScale(c.num / 50.0f);
        Frames(40);  // past the thickness bounce
        for (const auto& t : ai->Tentacles) {
            ASSERT_TRUE(t);
            EXPECT_NEAR(t->GetTransform().GetLocalScale().x, wide, 1e-4f);
            EXPECT_EQ(t->MeshRenderer->GetMaterial(), DataContral::Config.Skins[0]);
        }
    }
}

TEST_F(RivalTest, TheBiggerCountWinsAndTheTipSaysWhoBeforehand) {
    struct Case {
        int avatar, rival;
        bool avatarWins;
        int after;
    } cases[] = {
        {5, 5, true, 10},  // equal counts: the avatar wins
        {4, 5, false, 4},  // the avatar's label reads 5 too, but its count is 4
        {12, 3, true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("avatar " + std::to_string(c.avatar) + " rival " + std::to_string(c.rival));
        Player* p = Avatar(c.avatar, 20.0f);
        ASSERT_NE(p, nullptr);
        AIPlayer* ai = Rival(c.rival, Vector3(0.0f, 0.0f, 60.0f));
        ASSERT_NE(ai, nullptr);
        Frames(1);
        ai->RefreshTipColor(p->InitNum);
        EXPECT_TRUE(Same(ai->Sprite->GetColor(), c.avatarWins ? kGreen : kRed));
        EXPECT_EQ(ai->Num->GetText(), std::to_string(c.rival) + (c.avatarWins ? " ✔" : " ✕"))
            << "not colour alone";
        // Refreshing again with the same count must replace the mark, not append a second one.
        ai->RefreshTipColor(p->InitNum);
        EXPECT_EQ(ai->Num->GetText(), std::to_string(c.rival) + (c.avatarWins ? " ✔" : " ✕")) << "one mark";
        Palette::SetMode(1);
        ai->RefreshTipColor(p->InitNum);
        EXPECT_TRUE(Same(ai->Sprite->GetColor(), c.avatarWins ? Palette::Good() : Palette::Bad()));
        // The mode outlives this case, and the next one compares against kGreen and kRed again, so
        // it is put back.
        Palette::SetMode(0);
        // Cleared just before the meeting, so a "Death" found below can only come from it.
        m_Spawned.clear();

        ai->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 21.0f));  // onto the avatar
        Frames(3);
        EXPECT_EQ(p->InitNum, c.after);
        // The beaten rival is switched off, not destroyed, which is why ai can still be read here.
        EXPECT_EQ(ai->GetGameObject().IsActiveSelf(), !c.avatarWins);
        const bool burst = std::find(m_Spawned.begin(), m_Spawned.end(), "Death") != m_Spawned.end();
        EXPECT_EQ(burst, c.avatarWins);
        Frames(20);
        const float z = p->GetTransform().GetPosition().z;
        if (c.avatarWins) {
            EXPECT_NEAR(z, 20.0f, 1e-3f);
        } else {
            EXPECT_NEAR(z, 15.0f, 1e-3f);  // 5 away from the rival at 21
            // A rival that won stays, and a second meeting knocks the avatar back again.
            ai->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 16.0f));
            Frames(25);
            // Each lost meeting puts the avatar 5 further back, from 20 to 15 and then from 15 to
            // 10, with the rival placed 1 unit in front of it both times.
            EXPECT_NEAR(p->GetTransform().GetPosition().z, 10.0f, 1e-3f);
            EXPECT_TRUE(ai->GetGameObject().IsActiveSelf());
        }
        // Both go at once, since a rival that won is still active and would otherwise stand in the
        // next case.
        engine::DestroyImmediate(&p->GetGameObject());
        engine::DestroyImmediate(&ai->GetGameObject());
    }
}

TEST_F(RivalTest, WalksToItsEndPointAfterItsWaitAtItsSpeedStillOnItsCountOfTentacles) {
    const Vector3 start(4.0f, 0.0f, 50.0f);
    const Vector3 offset(0.0f, 0.0f, -8.0f);
    AIPlayer* ai = Rival(5, start, 2.0f, &offset);
    ASSERT_NE(ai, nullptr);
    Frames(1);
    const double t0 = engine::Time::GetTime();
    ai->StartRun();
    ASSERT_TRUE(FramesUntil([&] { return engine::Time::GetTime() - t0 >= 1.95; }, 3.0f));
    EXPECT_EQ(ai->GetTransform().GetPosition(), start);
    ASSERT_TRUE(FramesUntil([&] { return ai->GetTransform().GetPosition().z < start.z; }, 1.0f));
    // The tolerance is one and a half frames, as the start can only be seen on a frame boundary.
    EXPECT_NEAR(engine::Time::GetTime() - t0, 2.0, 1.5 / 60.0);
    ASSERT_TRUE(FramesUntil(
        [&] { return engine::Distance(ai->GetTransform().GetPosition(), start + offset) < 1e-4f; }, 3.0f));
    // 2 s of waiting plus 8 units in 2 s: the walk runs at 4 units a second.
    EXPECT_NEAR(engine::Time::GetTime() - t0, 4.0, 1.5 / 60.0);
    Frames(60);
    EXPECT_EQ(ai->GetTransform().GetPosition(), start + offset);  // and stands there
    // 8 units is well over the step distance: every foot has stepped, none was lost.
    EXPECT_GE(std::count(m_Spawned.begin(), m_Spawned.end(), "Tentacl_UV"), 2 * 7);
    EXPECT_EQ(LiveTentacles(*ai), 7);
}

TEST_F(RivalTest, HeadStageRunsAtMostOneAheadOfThePlayersOwnRank) {
    // EvolutionaryLVs 0, 5, 10, 15, ...: a count of 10 has passed three thresholds.
    ASSERT_EQ(DataContral::Config.EvolutionaryLVs[2], 10);
    struct Case {
        // The stage is the lower of the count's own stage and rank + 1. A count of 10 is at stage
        // 2 by itself: rank 0 holds it to 1, rank 1 lets it through, and rank 5 adds nothing.
        int num, rank, stage;
    } cases[] = {{3, 0, 0}, {10, 0, 1}, {10, 1, 2}, {10, 5, 2}, {50, 2, 3}, {50, 9, 8}};
    float x = -30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.num) + " rank " + std::to_string(c.rank));
        EXPECT_EQ(AIPlayer::GetModelIndex(c.num, c.rank), c.stage);
        // Set before the rival is built, because the head is chosen against the player's rank at
        // that time.
        DataContral::GetCurrentWorld().Num.Info->Rank = c.rank;
        AIPlayer* ai = Rival(c.num, Vector3(x += 10.0f, 0.0f, 80.0f));
        ASSERT_NE(ai, nullptr);
        Frames(1);
        // Exactly one child may be active, the one whose index is the stage; the tip's height is
        // looked up by that same index.
        for (int i = 0; i < ai->HeadModel->GetChildCount(); ++i)
            EXPECT_EQ(ai->HeadModel->GetChild(i)->GetGameObject().IsActiveSelf(), i == c.stage) << i;
        EXPECT_NEAR(ai->Tip->GetLocalPosition().y, DataContral::Config.TipHs[static_cast<size_t>(c.stage)],
                    1e-5f);
    }
}

}  // namespace
}  // namespace game::testing
