// The avatar's count: tentacles added and retracted, the tip, the head height, the model stage,
// the thickness and the camera offset that follow every change.
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/RunnerPool.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

class AvatarTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        LoadData();
        MakeGround();
        Services->OnTriggerHaptic = [this](const std::string& type) { m_Haptics.push_back(type); };
    }
    /// The avatar initialised with the saved count level.
    Player* Start(int savedCount) {
        DataContral::GetCurrentWorld().Num.SetLV(savedCount);
        Player* p = MakeAvatar();
        if (p != nullptr)
            p->Init();
        return p;
    }
    static std::string TipText(Player* p) { return p->TipNum->GetText(); }
    std::vector<std::string> m_Haptics;
};

TEST_F(AvatarTest, SavedCountSetsTheStartingBody) {
    const auto& hs = DataContral::Config.CamHs;
    struct Case {
        int saved, tentacles;
        const char* tip;
        float headH;
        engine::Vector3 camOffset;
    } cases[] = {
        {0, 2, "1", 0.25f, {0, float(hs[0]), -0.1f}},
        {8, 10, "9", 0.25f + 1.25f * 8 / 70, {0, float(hs[1]), -0.5f}},
        {60, 52, "61", 0.25f + 1.25f * 60 / 70, {0, float(hs[5]), -2.6f}},
    };
    for (const Case& c : cases) {
        Player* p = Start(c.saved);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->InitNum, c.saved);
        EXPECT_EQ(p->GetTentacleCount(), c.tentacles);
        EXPECT_EQ(TipText(p), c.tip);
        EXPECT_NEAR(p->Head->GetLocalPosition().y, c.headH, 1e-5f);
        EXPECT_NEAR(p->CamOffset.y, c.camOffset.y, 1e-5f) << c.saved;
        EXPECT_NEAR(p->CamOffset.z, c.camOffset.z, 1e-5f) << c.saved;
        EXPECT_NEAR(p->HeadModel->GetLocalPosition().y, std::min(c.saved / 50.0f, 1.0f), 1e-5f);
        for (auto& t : p->Tentacles)
            EXPECT_NEAR(t->GetTransform().GetLocalScale().x, BaseTentacle::GetWideScale(p->GetWide()), 1e-5f);
        engine::Destroy(&p->GetGameObject());
        Frames(1);
    }
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(AvatarTest, AdjustNumAddsAndRetractsUpToTheCap) {
    struct Case {
        int start, change;
        int count, tentacles;
        const char* tip;
        const char* haptic;
    } cases[] = {
        {48, 5, 53, 52, "54", "light"},     // only 2 more: the cap of 50
        {53, -5, 48, 50, "49", "failure"},  // from min(50, 53) = 50 down to 48
        {10, 3, 13, 15, "14", "light"},    {10, -4, 6, 8, "7", "failure"},
        {10, 0, 10, 12, "11", ""},       // a refresh, nothing felt
        {60, 5, 65, 52, "66", "light"},  // above the cap only the number moves
    };
    for (const Case& c : cases) {
        Player* p = Start(c.start);
        ASSERT_NE(p, nullptr);
        m_Haptics.clear();
        p->AdjustNum(c.change);
        EXPECT_EQ(p->InitNum, c.count) << c.start << " + " << c.change;
        EXPECT_EQ(p->GetTentacleCount(), c.tentacles) << c.start << " + " << c.change;
        EXPECT_EQ(TipText(p), c.tip);
        EXPECT_EQ(m_Haptics, c.haptic[0] ? std::vector<std::string>{c.haptic} : std::vector<std::string>{});
        // Foot indices stay 0 .. n-1: the highest one is always the one removed.
        std::vector<int> seen(static_cast<size_t>(c.tentacles), 0);
        for (auto& t : p->Tentacles)
            ++seen.at(static_cast<size_t>(t->CurrentIndex));
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), c.tentacles);
        engine::Destroy(&p->GetGameObject());
        Frames(1);
    }
}

TEST_F(AvatarTest, CountFallingToZeroFailsOnceWithoutARefresh) {
    bool failPanel = false;
    int levelEnds = 0;
    Services->OnOpenFailPanel = [&] { failPanel = true; };
    Services->OnLevelEnd = [&](int level, bool isWin) {
        ++levelEnds;
        EXPECT_EQ(level, 1);
        EXPECT_FALSE(isWin);
    };
    Player* p = Start(3);
    p->AdjustNum(-3);
    EXPECT_EQ(p->InitNum, 0);
    EXPECT_EQ(TipText(p), "4") << "no refresh after a failing change";
    EXPECT_FALSE(p->GetGameObject().IsActiveSelf()) << "the avatar bursts";
    p->AdjustNum(-2);  // a second trap in the same moment
    EXPECT_EQ(p->InitNum, 0);
    FramesUntil([&] { return failPanel; }, 2.0f);
    EXPECT_TRUE(failPanel);
    Frames(120);
    EXPECT_EQ(levelEnds, 1);
}

TEST_F(AvatarTest, HeadBouncesAgainstTheHeightOfTheLastReset) {
    // Started at 10: growing to 11 bounces up, and a count that rises from 5 to 6 still bounces
    // down, because both compare with the height set at the start.
    Player* p = Start(10);
    const float h10 = p->GetHeadHeight();
    p->AdjustNum(1);
    Frames(3);
    EXPECT_GT(p->Head->GetLocalPosition().y, p->GetHeadHeight());
    Frames(30);
    EXPECT_NEAR(p->Head->GetLocalPosition().y, p->GetHeadHeight(), 1e-5f);

    p->AdjustNum(-6);  // 5
    Frames(30);
    p->AdjustNum(1);  // 6, still below the start height
    ASSERT_LT(p->GetHeadHeight(), h10);
    Frames(3);
    EXPECT_LT(p->Head->GetLocalPosition().y, p->GetHeadHeight());
    Frames(30);
    EXPECT_NEAR(p->Head->GetLocalPosition().y, p->GetHeadHeight(), 1e-5f);
}

TEST_F(AvatarTest, CameraOffsetGlidesOnlyWhenItChanges) {
    const auto& hs = DataContral::Config.CamHs;
    Player* p = Start(7);  // 9 tentacles
    EXPECT_NEAR(p->CamOffset.y, hs[0], 1e-5f);
    p->AdjustNum(1);  // 10 tentacles: the next height, over a second, linearly
    Frames(30);
    EXPECT_NEAR(p->CamOffset.y, hs[0] + (hs[1] - hs[0]) * 0.5f, 0.05f);
    Frames(32);
    EXPECT_NEAR(p->CamOffset.y, hs[1], 1e-5f);
    EXPECT_NEAR(p->CamOffset.z, -0.5f, 1e-5f);

    // Above the cap the tentacle count stays 52: the offset is the same and no tween starts.
    Player* q = Start(60);
    const engine::Vector3 o = q->CamOffset;
    q->iChangeH.Kill();
    q->AdjustNum(1);
    EXPECT_FALSE(q->iChangeH.IsActive());
    EXPECT_EQ(q->CamOffset, o);
}

TEST_F(AvatarTest, ModelStageFollowsCountAndRank) {
    // EvolutionaryLVs 0, 5, 10, 15, ...: the stage is capped at the count upgrade's rank + 1.
    struct Case {
        int num, rank, index;
    } cases[] = {{0, 0, 0}, {4, 0, 0},  {5, 0, 1},  {40, 0, 1}, {10, 1, 2},
                 {9, 5, 1}, {15, 2, 3}, {45, 7, 8}, {44, 7, 7}, {200, 9, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(Player::GetHeadModelIndex(c.num, c.rank), c.index) << c.num << " at rank " << c.rank;

    // The change shows: one stage visible, the "Upgrade" burst on every change, the tip raised.
    RunnerPool::SetPath("Upgrade", "Avatar/Upgrade");
    DataContral::GetCurrentWorld().Num.Info->Rank = 7;
    Player* p = Start(4);
    EXPECT_EQ(p->CurrentHeadIndex, 0);
    const int bursts = RunnerPool::GetCreatedCount("Upgrade");
    EXPECT_EQ(bursts, 1) << "the burst also plays at level start";
    p->AdjustNum(8);  // 12: stage 2
    EXPECT_EQ(p->CurrentHeadIndex, 2);
    EXPECT_EQ(RunnerPool::GetCreatedCount("Upgrade"), 2);
    int shown = 0;
    for (int i = 0; i < p->HeadModel->GetChildCount(); ++i)
        shown += p->HeadModel->GetChild(i)->GetGameObject().IsActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(p->HeadModel->GetChild(2)->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(p->Tip->GetLocalPosition().y, DataContral::Config.TipHs[2], 1e-5f);
    p->AdjustNum(1);  // same stage: no burst
    EXPECT_EQ(RunnerPool::GetCreatedCount("Upgrade") + RunnerPool::GetFreeCount("Upgrade"), 2);
}

TEST_F(AvatarTest, SkinGoesOnTentaclesAndHeadShellOnly) {
    DataContral::GetCurrentWorldData().CurrentSkinIndex = 3;
    Player* p = Start(4);
    const std::string skin = DataContral::Config.Skins[3];
    EXPECT_EQ(p->SkinMat, skin);
    for (auto& t : p->Tentacles)
        EXPECT_EQ(t->MeshRenderer->GetMaterial(), skin);
    ASSERT_FALSE(p->HeadMeshes.empty());
    for (auto* r : p->HeadMeshes)
        EXPECT_EQ(r->GetMaterial(), skin);
    // Eyes keep their own look.
    auto* white =
        p->HeadModel->Find("Head0/EyeL/White")->GetGameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(white->GetMaterial(), "EyeWhite");
}

TEST_F(AvatarTest, GroundProbeFollowsHeightAndFailsOverADrop) {
    Player* p = Start(2);
    Frames(2);
    EXPECT_NEAR(p->HeadObj->GetPosition().y, 0.65f, 1e-4f);
    // Off the ground strip: the head holds at 0.65 and nothing fails.
    EXPECT_EQ(Player::GetPlanePos({100, 0, 0}), engine::Vector3(100, 0, 0));

    // A pit floor at -0.6 under the avatar.
    engine::GameObject* pit = engine::GameObject::Create("Pit");
    pit->SetLayer(12);
    pit->GetTransform().SetPosition({0, -1.1f, p->GetTransform().GetPosition().z});
    pit->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
    bool failPanel = false;
    Services->OnOpenFailPanel = [&] { failPanel = true; };
    p->GetTransform().SetPosition({0, 0.65f, p->GetTransform().GetPosition().z});
    // Lift the real ground out of the way so the pit is the first thing below.
    engine::GameObject::Find("Ground")->GetTransform().SetPosition({0, -20, 80});
    Frames(1);
    EXPECT_TRUE(p->IsStop);
    EXPECT_NEAR(p->HeadObj->GetPosition().y, -0.6f + 0.65f, 1e-4f);
    Frames(20);
    EXPECT_TRUE(p->GetGameObject().IsActiveSelf()) << "the fall is half a second";
    Frames(20);
    EXPECT_FALSE(p->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(FramesUntil([&] { return failPanel; }, 1.5f));
}

}  // namespace
}  // namespace game::testing
