// The whip that strikes the boss and the freestanding tentacle, from their shipped templates.
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/runner/AloneTentacle.h"
#include "game/runner/TrackItemComponents.h"
#include "game/runner/WhipTentacle.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

using engine::Vector3;

class WhipTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        engine::RegisterAnimComponents();
        RegisterTrackItemComponents();
    }
    template <class T>
    static T* Spawn(const char* path) {
        engine::GameObject* tpl = engine::Resources::Load(path);
        if (tpl == nullptr)
            return nullptr;
        engine::GameObject* copy = engine::Instantiate(*tpl);
        copy->GetTransform().SetPosition({1, 0, 5});
        return copy->GetComponent<T>();
    }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(engine::Distance(a, b), 0.0f, 1e-3f) << a.x << "," << a.y << "," << a.z;
}

TEST_F(WhipTest, GrowsForHalfASecondThenStrikes) {
    WhipTentacle* whip = Spawn<WhipTentacle>("Tentacl_A");
    ASSERT_NE(whip, nullptr);
    ASSERT_EQ(whip->Points.size(), 17u);
    ASSERT_GE(whip->Bones.size(), 2u);
    auto* animator = whip->GetGameObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);

    // Idle until created: the bones keep their rest places.
    const Vector3 restTip = whip->Bones.back()->GetPosition();
    Frames(10);
    ExpectNear(whip->Bones.back()->GetPosition(), restTip);

    whip->Creat(0.2f, "TentacleGreen");
    EXPECT_TRUE(whip->IsReadey);
    EXPECT_EQ(whip->GetTransform().Find("Tentacl_UV")->GetLocalScale(), Vector3(0.2f));  // unmapped
    EXPECT_EQ(whip->GetTransform()
                  .Find("Tentacl_UV/Model")
                  ->GetGameObject()
                  .GetComponent<engine::SkinnedMeshRenderer>()
                  ->GetMaterial(),
              "TentacleGreen");

    struct Step {
        int frames;  // frames since Creat
        float minScale, maxScale;
        bool attacking;
    };
    const Step steps[] = {
        {15, 0.3f, 0.95f, false},  // 0.25 s: growing (out-quad)
        {29, 0.9f, 0.9999f, false},
        {31, 1.0f, 1.0f, true},  // 0.5 s passed: full length, the strike has begun
    };
    int done = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frames);
        Frames(s.frames - done);
        done = s.frames;
        EXPECT_GE(whip->Scale, s.minScale);
        EXPECT_LE(whip->Scale, s.maxScale);
        EXPECT_EQ(animator->GetBool("IsAttack"), s.attacking);
    }

    // The strike moves the chain; at full length the mesh's bones run from its first to its last
    // link in the very frame the animation posed them.
    const Vector3 tipBefore = whip->Points.back()->GetPosition();
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ExpectNear(whip->Bones.front()->GetPosition(), whip->Points.front()->GetPosition());
        ExpectNear(whip->Bones.back()->GetPosition(), whip->Points.back()->GetPosition());
    }
    EXPECT_GT(engine::Distance(whip->Points.back()->GetPosition(), tipBefore), 1.0f);
}

TEST_F(WhipTest, FreestandingTentacleFollowsItsPointsAndSizesItsCollider) {
    AloneTentacle* tentacle = Spawn<AloneTentacle>("AloneTentacle");
    ASSERT_NE(tentacle, nullptr);
    ASSERT_EQ(tentacle->Points.size(), 5u);
    tentacle->SetWide(0.6f);
    const Vector3 size = tentacle->Collider->GetSize();
    EXPECT_NEAR(size.x, 0.7f, 1e-5f);
    EXPECT_NEAR(size.y, 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(size.z, 2.5f);
    EXPECT_EQ(tentacle->GetTransform().Find("Tentacle")->GetLocalScale(), Vector3(0.6f));

    // Always fully extended: root on the first point's control child, tip on the last one's.
    tentacle->Points[4]->SetPosition(tentacle->Points[4]->GetPosition() + Vector3(2, 0, 0));
    Frames(1);
    ExpectNear(tentacle->Bones.front()->GetPosition(), tentacle->Points[0]->GetChild(0)->GetPosition());
    ExpectNear(tentacle->Bones.back()->GetPosition(), tentacle->Points[4]->GetChild(0)->GetPosition());
}

}  // namespace
}  // namespace game::testing
