// The whip that strikes the boss and the freestanding tentacle, from their shipped templates.
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/runner/AloneTentacle.h"
#include "game/runner/AttackTentacle.h"
#include "game/runner/TrackItemComponents.h"
#include "game/runner/WhipTentacle.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

using engine::Vector3;

// Extends the runner fixture with the animation and track item components, registered in SetUp
// before a test body loads a template that carries them.
class WhipTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        engine::RegisterAnimComponents();
        RegisterTrackItemComponents();
    }
    // Gives null when the template does not load, and T is looked for on the copy's root, so
    // callers assert on the result before using it. The copy stands off the origin at (1, 0, 5),
    // so a mix-up of local and world positions shows in the comparisons.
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

// Compares by distance, not per axis, with a tolerance of a thousandth of a unit. A failure prints
// the first argument alone, so pass the measured position first.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(engine::Distance(a, b), 0.0f, 1e-3f) << a.x << "," << a.y << "," << a.z;
}

TEST_F(WhipTest, GrowsForHalfASecondThenStrikes) {
    WhipTentacle* whip = Spawn<WhipTentacle>("Tentacl_A");
    ASSERT_NE(whip, nullptr);
    // The sizes are asserted first because front() and back() below are undefined on an empty
    // list.
    ASSERT_EQ(whip->Points.size(), 17u);
    ASSERT_GE(whip->Bones.size(), 2u);
    auto* animator = whip->GetGameObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);

    // Idle until created: the bones keep their rest places.
    const Vector3 restTip = whip->Bones.back()->GetPosition();
    Frames(10);
    ExpectNear(whip->Bones.back()->GetPosition(), restTip);

    // The width goes straight into the mesh's scale, 0.2 in and 0.2 out, unlike the grabbing
    // tentacle further down, whose SetWide maps its argument to another range.
    whip->Creat(0.2f, "TentacleGreen");
    EXPECT_TRUE(whip->IsReadey);
    EXPECT_EQ(whip->GetTransform().Find("Tentacl_UV")->GetLocalScale(), Vector3(0.2f));  // unmapped
    EXPECT_EQ(whip->GetTransform()
                  .Find("Tentacl_UV/Model")
                  ->GetGameObject()
                  .GetComponent<engine::SkinnedMeshRenderer>()
                  ->GetMaterial(),
              "TentacleGreen");

    // The scale is held to a range because its exact value depends on the easing. Out-quad gives 1
    // - (1 - t)^2: halfway, at frame 15, that is 0.75, and at frame 29 of 30 about 0.999, still
    // short of full length.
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
        // The table counts from Creat, so each pass steps the difference alone: 15, then 14, then
        // 2 frames.
        Frames(s.frames - done);
        done = s.frames;
        EXPECT_GE(whip->Scale, s.minScale);
        EXPECT_LE(whip->Scale, s.maxScale);
        EXPECT_EQ(animator->GetBool("IsAttack"), s.attacking);
    }

    // The strike moves the chain; at full length the mesh's bones run from its first to its last
    // link in the very frame the animation posed them.
    const Vector3 tipBefore = whip->Points.back()->GetPosition();
    // Checked after each single frame while the chain is moving: bones that copied the points
    // before the animation posed them would trail by a frame and fail here, though they might
    // agree once the strike came to rest.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ExpectNear(whip->Bones.front()->GetPosition(), whip->Points.front()->GetPosition());
        ExpectNear(whip->Bones.back()->GetPosition(), whip->Points.back()->GetPosition());
    }
    // Proves the chain really moved; with a strike that never played, the comparisons above would
    // hold trivially.
    EXPECT_GT(engine::Distance(whip->Points.back()->GetPosition(), tipBefore), 1.0f);
}

TEST_F(WhipTest, FreestandingTentacleFollowsItsPointsAndSizesItsCollider) {
    AloneTentacle* tentacle = Spawn<AloneTentacle>("AloneTentacle");
    ASSERT_NE(tentacle, nullptr);
    ASSERT_EQ(tentacle->Points.size(), 5u);
    // The collider's cross-section is 0.1 more than the width, 0.6 giving 0.7 in x and y, while
    // the mesh child is scaled by the plain width.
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

namespace game::testing {
namespace {

// A person of the crowd as far as the tentacle sees one.
class FakePerson : public AttackTarget {
    POLYPOD_COMPONENT(FakePerson)
public:
    void EndMove() override { calls += "end,"; }
    void Dead() override { calls += "dead,"; }
    void DisableAgent() override { calls += "agent,"; }
    void SetFollow(engine::Transform* t) override { follow = t; }
    engine::Transform* GetModel() override { return GetTransform().Find("Model"); }
    std::string calls;
    engine::Transform* follow = nullptr;
};

// Stands in for the monster. Catches and abandoned attacks are counted apart, so a test can tell
// which way an attack ended and that it was reported once.
class Body : public engine::Behaviour, public AttackOwner {
    POLYPOD_COMPONENT(Body)
public:
    void FinishAttack() override { ++caught; }
    void AbandonAttack() override { ++abandoned; }
    int caught = 0;
    int abandoned = 0;
};

// A grabbing tentacle as the free-roam monster carries it: points, bones and a skinned model.
AttackTentacle* MakeAttackTentacle(Body*& body) {
    // The owner is a live object, while the tentacle is built as a template and then instantiated
    // under it. The body goes back through the reference parameter, since the caller needs both
    // ends.
    engine::GameObject* owner = engine::GameObject::Create("Monster");
    body = owner->AddComponent<Body>();
    engine::GameObject* tpl = engine::GameObject::CreateTemplate("Tentacle");
    auto child = [](engine::GameObject* parent, const char* name) {
        engine::GameObject* c = engine::GameObject::CreateTemplate(name);
        c->GetTransform().SetParent(&parent->GetTransform(), false);
        return c;
    };
    engine::GameObject* points = child(tpl, "Points");
    // The inner call makes a point and the outer one hangs a control child under it, giving five P
    // objects with one C each.
    for (int k = 0; k < 5; ++k)
        child(child(points, "P"), "C");
    engine::GameObject* bones = child(tpl, "Bones");
    // Twelve bone objects are made here, yet the component is expected to list 11 in Bones; change
    // the two numbers together.
    for (int i = 0; i < 12; ++i)
        child(bones, "B");
    child(tpl, "Model")->AddComponent<engine::SkinnedMeshRenderer>();
    // Added after the points, bones and model, so the hierarchy is complete by the time the
    // template is copied.
    tpl->AddComponent<AttackTentacle>();
    engine::GameObject* tentacle = engine::Instantiate(*tpl, &owner->GetTransform());
    tentacle->GetTransform().SetLocalPosition({0, 2, 0});
    return tentacle->GetComponent<AttackTentacle>();
}

TEST_F(WhipTest, AttackTentacleReachesInHalfASecondAndReelsInAQuarter) {
    engine::ComponentRegistry::Register<FakePerson>();
    Body* body = nullptr;
    AttackTentacle* tentacle = MakeAttackTentacle(body);
    ASSERT_EQ(tentacle->Bones.size(), 11u);

    struct WideCase {
        float wide;
        float scale;
    };
    // The width runs linearly from 0.25 at 0 to 1.5 at 1, so 0.5 gives 0.25 + 0.5 * 1.25 = 0.875.
    // A width of 3 is held at the upper end.
    for (const WideCase& c :
         {WideCase{0, 0.25f}, WideCase{1, 1.5f}, WideCase{0.5f, 0.875f}, WideCase{3, 1.5f}}) {
        tentacle->SetWide(c.wide);
        EXPECT_FLOAT_EQ(tentacle->GetTransform().GetLocalScale().x, c.scale) << c.wide;
    }

    engine::GameObject* person = engine::GameObject::Create("Person");
    person->GetTransform().SetPosition({4, 0, 3});
    engine::GameObject::Create("Model")->GetTransform().SetParent(&person->GetTransform(), false);
    auto* ai = person->AddComponent<FakePerson>();
    // A reference that turns false when the object is destroyed. The raw person and ai pointers
    // cannot tell, so nothing may go through them after the catch.
    engine::Ref<engine::GameObject> alive(person);

    // The width of 0 must replace the 1.5 scale left by the last case above.
    tentacle->Attack(ai, 0);
    EXPECT_FLOAT_EQ(tentacle->GetTransform().GetLocalScale().x, 0.25f);
    Frames(29);  // just before 0.5 s: still reaching
    EXPECT_LT(tentacle->Scale, 1.0f);
    EXPECT_TRUE(ai->calls.empty());
    // The thirtieth frame completes the half second, and the person is stopped, killed and taken
    // off its agent in that same frame.
    Frames(1);
    EXPECT_FLOAT_EQ(tentacle->Scale, 1.0f);
    EXPECT_EQ(ai->calls, "end,dead,agent,");
    EXPECT_EQ(ai->follow, &tentacle->GetTransform());
    Frames(14);  // 0.23 s into the reel
    EXPECT_GT(tentacle->Scale, 0.0f);
    EXPECT_EQ(body->caught, 0);
    // While reeling, Scale runs back from 1 to 0 and doubles as the curve parameter, so the
    // person's model rides the tip of the shrinking tentacle.
    EXPECT_NEAR(engine::Distance(ai->GetModel()->GetPosition(), tentacle->bezier.Evaluate(tentacle->Scale)),
                0.0f, 1e-4f);
    // Sixteen frames into the reel, about 0.27 s, the quarter second has passed and the catch is
    // reported.
    Frames(2);
    EXPECT_EQ(body->caught, 1);
    EXPECT_FALSE(tentacle->CurrentTargetAI);
    Frames(1);
    EXPECT_FALSE(alive);  // the caught person is gone
}

TEST_F(WhipTest, AttackTentacleWhosePersonVanishesRetractsWithoutACatch) {
    engine::ComponentRegistry::Register<FakePerson>();
    Body* body = nullptr;
    AttackTentacle* tentacle = MakeAttackTentacle(body);
    engine::GameObject* person = engine::GameObject::Create("Person");
    person->GetTransform().SetPosition({4, 0, 3});
    tentacle->Attack(person->AddComponent<FakePerson>(), 0.5f);
    // Ten frames are about 0.17 s, so the person vanishes in the middle of the reach, before it
    // has been caught.
    Frames(10);
    engine::Destroy(person);
    // The condition is never true, which makes this a plain wait. One second covers a full reach
    // and reel, 0.75 s together, so a catch that was still coming would have been counted.
    FramesUntil([] { return false; }, 1.0f);
    EXPECT_EQ(body->caught, 0);
    EXPECT_EQ(body->abandoned, 1) << "the owner hears the attack is over";
    EXPECT_FALSE(tentacle->GetGameObject().IsActiveSelf());
}

}  // namespace
}  // namespace game::testing
