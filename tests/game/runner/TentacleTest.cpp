// Tentacle kinematics: planting, stepping distance, growth along the curve, the thickness bounce,
// and the head-model and track-texture tables.
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TransformPose.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/runner/AdjustModel.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/FootPoint.h"
#include "game/runner/Plane.h"
#include "game/runner/RunnerPool.h"
#include "game/runner/TentacleChain.h"
#include "game/runner/TentacleOwner.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

using engine::Vector3;

// A body with a head and one foot point that counts the replacements it is asked for.
class StepBody : public engine::Behaviour, public TentacleOwner {
    POLYPOD_COMPONENT(StepBody)
public:
    // Only counts the call and keeps the index; it spawns no replacement and does not take the
    // tentacle back. A test can therefore see one release on its own, with no new leg planted
    // behind it.
    void ReleaseTentacle(BaseTentacle*, int index, FootPoint*) override {
        ++Releases;
        LastIndex = index;
    }
    int Releases = 0;
    int LastIndex = -1;
};

class TentacleTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        body = engine::GameObject::Create("Body");
        owner = body->AddComponent<StepBody>();
        engine::GameObject* head = engine::GameObject::Create("Head");
        // Head and foot hang under the body without keeping their world pose, so the local
        // positions set here are offsets from the body. While the body stands at the origin they
        // are world positions too.
        head->GetTransform().SetParent(&body->GetTransform(), false);
        head->GetTransform().SetLocalPosition({0, 1.5f, 0});
        engine::GameObject* foot = engine::GameObject::Create("Foot");
        foot->GetTransform().SetParent(&body->GetTransform(), false);
        foot->GetTransform().SetLocalPosition({1.0f, 0.5f, 0.5f});
        this->head = &head->GetTransform();
        this->foot = foot->AddComponent<FootPoint>();
    }
    // Goes through the pool service, with the body as the parent, and returns null when the pool
    // gives no object. A tentacle that went back earlier may be handed out again.
    BaseTentacle* Spawn() {
        engine::Transform* t = GameServices::Pool().GetResources("Tentacl_UV", &body->GetTransform());
        return t != nullptr ? t->GetGameObject().GetComponent<BaseTentacle>() : nullptr;
    }
    engine::GameObject* body = nullptr;
    StepBody* owner = nullptr;
    engine::Transform* head = nullptr;
    FootPoint* foot = nullptr;
};

TEST_F(TentacleTest, TemplateHasTheShapeTheCodeNeeds) {
    BaseTentacle* t = Spawn();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Points.size(), 5u);
    EXPECT_GE(t->Bones.size(), 16u);
    ASSERT_NE(t->MeshRenderer, nullptr);
    EXPECT_EQ(t->InitMat, t->MeshRenderer->GetMaterial());
    EXPECT_EQ(LogErrors(), 0);
}

// A zero start point means that none was given, so Init looks for the ground below the foot point.
// The order matters: the first tentacle is planted while no ground exists and keeps the foot's own
// position (1, 0.5, 0.5), the second after MakeGround and lands at (1, 0, 0.5), on the ground's
// top.
TEST_F(TentacleTest, ZeroStartPlantsUnderTheFootPoint) {
    BaseTentacle* t = Spawn();
    t->Init(head, &body->GetTransform(), 0, foot, Vector3(0));
    EXPECT_EQ(t->CurrentPoint, foot->GetPos()) << "no ground: the foot point itself";
    MakeGround();
    BaseTentacle* u = Spawn();
    u->Init(head, &body->GetTransform(), 1, foot, Vector3(0));
    EXPECT_NEAR(u->CurrentPoint.x, 1.0f, 1e-4f);
    EXPECT_NEAR(u->CurrentPoint.y, 0.0f, 1e-4f);
    EXPECT_NEAR(u->CurrentPoint.z, 0.5f, 1e-4f);
    EXPECT_TRUE(u->IsConnect);
}

TEST_F(TentacleTest, StepsOnlyBeyondTheHorizontalStepDistance) {
    // 4.5 * 0.65 = 2.925 units between the planted point and the foot point, X and Z only.
    struct Case {
        Vector3 footMove;
        bool steps;
    } cases[] = {
        {{0, 0, 2.9f}, false},    {{0, 0, 2.95f}, true}, {{2.1f, 0, 2.1f}, true},  // 2.97 diagonally
        {{2.0f, 0, 2.0f}, false},                                                  // 2.83
        {{0, 10.0f, 0}, false},                                                    // straight up never steps
    };
    for (const auto& c : cases) {
        // Back to the rest position before planting. With no ground in this test the tentacle
        // plants at the foot point itself, so the move added below is exactly the offset measured.
        foot->GetTransform().SetLocalPosition({1.0f, 0.5f, 0.5f});
        BaseTentacle* t = Spawn();
        t->Init(head, &body->GetTransform(), 4, foot, Vector3(0));
        owner->Releases = 0;
        foot->GetTransform().SetLocalPosition(Vector3(1.0f, 0.5f, 0.5f) + c.footMove);
        Frames(1);
        EXPECT_EQ(owner->Releases, c.steps ? 1 : 0)
            << c.footMove.x << "," << c.footMove.y << "," << c.footMove.z;
        EXPECT_EQ(t->IsConnect, !c.steps);
        if (c.steps) {
            EXPECT_EQ(owner->LastIndex, 4);
        }
        // A leg that did not step is still planted, so it is let go by hand. The 20 frames then
        // give either kind time to shrink away, which takes no more than 18 in the pool test
        // below, before the next case spawns.
        if (t->IsConnect)
            t->TakeBack(false);
        Frames(20);
    }
}

TEST_F(TentacleTest, GrowsFromTheHeadToThePlantedPointAndBackIntoThePool) {
    MakeGround();
    BaseTentacle* t = Spawn();
    // A start other than zero is taken as the planting point itself, so the foot point has no say
    // in where this leg ends.
    t->Init(head, &body->GetTransform(), 0, foot, Vector3(2, 0, 1));
    const Vector3 h = head->GetPosition();
    for (engine::Transform* bone : t->Bones)
        EXPECT_LT(engine::Distance(bone->GetPosition(), h), 1e-4f) << "all bones start inside the head";
    Frames(16);
    EXPECT_FLOAT_EQ(t->Scale, 1.0f);
    EXPECT_LT(engine::Distance(t->Bones.back()->GetPosition(), Vector3(2, 0, 1)), 1e-3f);
    EXPECT_LT(engine::Distance(t->Bones.front()->GetPosition(), h), 1e-4f);
    // The arch: the middle of the leg rises above the head.
    float top = -1e9f;
    for (engine::Transform* bone : t->Bones)
        top = std::max(top, bone->GetPosition().y);
    EXPECT_GT(top, h.y);
    // Each bone but the last looks at the next.
    const Vector3 along = t->Bones[3]->GetPosition() - t->Bones[2]->GetPosition();
    // A dot product above 0.999 leaves less than about 2.6 degrees between the bone's forward axis
    // and the direction to its neighbour.
    EXPECT_GT(engine::Dot(t->Bones[2]->GetForward(), engine::SafeNormalize(along)), 0.999f);

    const int freeBefore = RunnerPool::GetFreeCount("Tentacl_UV");
    EXPECT_EQ(t->TakeBack(false), 0);
    EXPECT_FALSE(t->IsConnect);
    // Letting go only starts the shrinking: after 8 frames some of the leg is left, and by 18 it
    // has lost its head, gone inactive and become free.
    Frames(8);
    EXPECT_GT(t->Scale, 0.0f);
    EXPECT_TRUE(t->GetGameObject().IsActiveSelf()) << "still shrinking";
    Frames(10);
    EXPECT_FALSE(t->CurrentHead);
    EXPECT_FALSE(t->GetGameObject().IsActiveSelf());
    EXPECT_EQ(RunnerPool::GetFreeCount("Tentacl_UV"), freeBefore + 1);
    EXPECT_EQ(Spawn(), t) << "the next spawn reuses it";
}

TEST_F(TentacleTest, TheRendererTakesTheLegsMatricesStraightFromItsChain) {
    MakeGround();
    BaseTentacle* t = Spawn();
    t->Init(head, &body->GetTransform(), 0, foot, Vector3(2, 0, 1));
    Frames(16);
    ASSERT_NE(t->MeshRenderer, nullptr);
    const auto& bones = t->MeshRenderer->GetBones();
    ASSERT_FALSE(bones.empty());
    const engine::TransformPose* pose = bones.front()->GetPose();
    ASSERT_NE(pose, nullptr) << "the chain drives the bones the renderer skins";
    EXPECT_TRUE(pose->Drives(bones));
    // Compares with exact equality, not a tolerance: the pose's matrices have to be the ones the
    // bones report. A null array means that the pose is out of date, so that is ruled out first.
    auto expectCurrent = [&] {
        const engine::Matrix4x4* m = pose->GetMatrices();
        ASSERT_NE(m, nullptr);
        for (size_t i = 0; i < bones.size(); ++i)
            EXPECT_EQ(m[i], bones[i]->GetLocalToWorldMatrix()) << "bone " << i;
    };
    expectCurrent();
    // The shaping points are driven too; the curve the bones were laid on is what their control
    // points read.
    ASSERT_EQ(t->Points.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const engine::Transform* point = t->Points[static_cast<size_t>(k)];
        EXPECT_NE(point->GetPose(), nullptr) << k;
        EXPECT_EQ(t->bezier[k], point->GetChild(0)->GetPosition()) << k;
    }
    // The body moved after the leg was laid: the renderer must read the bones themselves.
    body->GetTransform().SetPosition({0, 0, 0.5f});
    // Moving the parent changes the bones' world matrices without laying the leg again, so the
    // pose withholds its array. One frame later the leg has been laid anew and the array is
    // offered again.
    EXPECT_EQ(pose->GetMatrices(), nullptr);
    Frames(1);
    expectCurrent();
}

// Five shaping points with an offset control point each, and two bones, under a turned and
// scaled root.
struct Rig {
    std::vector<engine::Transform*> points, bones;
    static Rig Make() {
        Rig rig;
        engine::Transform& root = engine::GameObject::Create("Rig")->GetTransform();
        // With a turn and a scale of 0.6, local and world offsets differ, so a chain that mixed up
        // the two spaces would fail the comparison.
        root.SetPositionAndRotation({1, 2, 3}, engine::Euler({0, 40, 10}));
        root.SetLocalScale(Vector3(0.6f));
        engine::Transform& points = engine::GameObject::Create("Points")->GetTransform();
        points.SetParent(&root, false);
        for (int k = 0; k < 5; ++k) {
            engine::Transform& point = engine::GameObject::Create("P")->GetTransform();
            point.SetParent(&points, false);
            engine::Transform& control = engine::GameObject::Create("C")->GetTransform();
            control.SetParent(&point, false);
            // The height grows with the index, so each control point sits differently; the 0.05 in
            // Z keeps even the first off its point. For index 4 the local height of 0.4 becomes
            // 0.24 units under the 0.6 scale.
            control.SetLocalPosition({0, 0.1f * static_cast<float>(k), 0.05f});
            rig.points.push_back(&point);
        }
        for (int i = 0; i < 2; ++i) {
            engine::Transform& bone = engine::GameObject::Create("B")->GetTransform();
            bone.SetParent(&root, false);
            rig.bones.push_back(&bone);
        }
        return rig;
    }
};

TEST_F(TentacleTest, LiningUpThePointsThroughTheirPoseIsWhatMovingEachPointGives) {
    // As a re-planted tentacle: laid aimed in its last frame, then lined up from the head to the
    // new point. Each point keeps its turn, and its control point goes with it.
    Rig driven = Rig::Make(), moved = Rig::Make();
    TentacleChain chain;
    engine::BezierCurve curve(5);
    ASSERT_TRUE(chain.Bind("rig", "bones", driven.points, driven.bones, curve));
    const Vector3 laid[5] = {
        {0, 2, 0}, {0.5f, 1.8f, 0.4f}, {1, 1.2f, 1}, {1.4f, 0.6f, 1.3f}, {1.5f, 0, 1.5f}};
    chain.PlacePoints(driven.points, laid, curve);
    // The reference rig is laid with plain transforms: four points aim at their successor, while
    // the fifth has none and is only moved, keeping its turn.
    for (size_t k = 0; k + 1 < 5; ++k)
        TentacleChain::PlaceAimed(*moved.points[k], laid[k], laid[k + 1]);
    moved.points[4]->SetPosition(laid[4]);

    const Vector3 from(0, 2.2f, 0.2f), to(-1, 0, 2);
    chain.LineUpPoints(driven.points, from, to);
    // The shares of the way at which the five points are lined up; they are not evenly spaced.
    // Point 2, halfway, goes to (-0.5, 1.1, 1.1).
    const float along[5] = {0.0f, 0.2f, 0.5f, 0.7f, 1.0f};
    for (size_t k = 0; k < 5; ++k)
        moved.points[k]->SetPosition(from + (to - from) * along[k]);

    const auto near = [](const Vector3& a, const Vector3& b) { return engine::Distance(a, b) < 1e-4f; };
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(::testing::Message() << "point " << k);
        const engine::Transform& d = *driven.points[k];
        const engine::Transform& m = *moved.points[k];
        EXPECT_NE(d.GetPose(), nullptr) << "still driven";
        EXPECT_TRUE(near(d.GetPosition(), from + (to - from) * along[k]));
        EXPECT_TRUE(near(d.GetPosition(), m.GetPosition()));
        EXPECT_TRUE(near(d.GetLocalPosition(), m.GetLocalPosition()));
        // A quaternion and its negative describe the same turn, so the absolute dot product is
        // compared with 1.
        EXPECT_LT(std::fabs(std::fabs(glm::dot(d.GetRotation(), m.GetRotation())) - 1.0f), 1e-5f);
        EXPECT_TRUE(near(d.GetChild(0)->GetPosition(), m.GetChild(0)->GetPosition()));
    }
}

TEST_F(TentacleTest, SetWideScalesAndBounces) {
    // The settled scale is 0.25 + 1.25 * width, with the width clamped to 0..1, so 0.6 gives 1.0.
    // Growing overshoots to 1.4 times that, dips to 0.9 and settles; shrinking mirrors it with 0.6
    // and 1.1, so a width of 0.2, settling at 0.5, passes 0.3 and 0.55.
    struct Case {
        float created, refreshed;
        std::vector<float> legs;  // the scale at the end of each leg
    } cases[] = {
        {0.4f, 0.6f, {1.4f, 0.9f, 1.0f}},
        {0.4f, 0.2f, {0.3f, 0.55f, 0.5f}},
        {0.4f, 0.4f, {0.75f * 1.4f, 0.75f * 0.9f, 0.75f}},  // equal counts as growing
        {0.5f, 3.0f, {2.1f, 1.35f, 1.5f}},                  // clamped to 1
    };
    for (const auto& c : cases) {
        BaseTentacle* t = Spawn();
        // True sets the scale at once, as for a new leg; false starts the bounce towards the new
        // width.
        t->SetWide(c.created, true);
        EXPECT_FLOAT_EQ(t->GetTransform().GetLocalScale().x, BaseTentacle::GetWideScale(c.created));
        t->SetWide(c.refreshed, false);
        // Each leg lasts 0.198 s; sample just after each ends (12 frames = 0.2 s).
        for (float expected : c.legs) {
            // Sampling drifts a little: the checks fall at 0.2, 0.4 and 0.6 s while the legs end
            // at 0.198, 0.396 and 0.594 s. The tolerance of 0.03 takes up the motion in between.
            Frames(12);
            EXPECT_NEAR(t->GetTransform().GetLocalScale().x, expected, 0.03f)
                << c.created << " -> " << c.refreshed;
        }
        Frames(12);
        EXPECT_NEAR(t->GetTransform().GetLocalScale().y, c.legs.back(), 1e-5f);
    }
    EXPECT_FLOAT_EQ(BaseTentacle::GetWideScale(0.0f), 0.25f);
    EXPECT_FLOAT_EQ(BaseTentacle::GetWideScale(1.0f), 1.5f);
    EXPECT_FLOAT_EQ(BaseTentacle::GetWideScale(-2.0f), 0.25f);
}

TEST_F(TentacleTest, ARefreshDuringABounceCompletesItFirst) {
    BaseTentacle* t = Spawn();
    t->SetWide(0.4f, true);
    t->SetWide(0.6f, false);
    Frames(3);
    t->SetWide(0.2f, false);  // the running bounce jumps to its end, then the new one starts
    Frames(12);
    EXPECT_NEAR(t->GetTransform().GetLocalScale().x, 0.3f, 0.03f);
    // In all 52 frames, about 0.87 s, have passed since the second refresh, more than the 0.594 s
    // of a bounce. Ending at 0.5 shows that the first bounce no longer writes the scale.
    Frames(40);
    EXPECT_NEAR(t->GetTransform().GetLocalScale().x, 0.5f, 1e-5f);
}

// A threshold equal to the count is already passed: 9 picks the first entry, 10 the second. Counts
// with no threshold above them, such as 30 or 500, stay on the last entry.
TEST_F(TentacleTest, AdjustModelPicksTheFirstThresholdAboveTheCount) {
    engine::GameObject* model = engine::GameObject::Create("Model");
    auto* adjust = model->AddComponent<AdjustModel>();
    adjust->RefreshModel(5);  // empty lists: nothing happens
    EXPECT_EQ(model->GetTransform().GetLocalScale(), Vector3(1));
    // The three lists run in parallel. Each height is a tenth of its scale, so the loop can check
    // that both come from the same entry.
    adjust->NumList = {10, 20, 30};
    adjust->ScaleList = {1.0f, 2.0f, 3.0f};
    adjust->PosList = {{0, 0.1f, 0}, {0, 0.2f, 0}, {0, 0.3f, 0}};
    struct Case {
        int num;
        float scale;
    } cases[] = {{5, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {29, 3}, {30, 3}, {500, 3}};
    for (const auto& c : cases) {
        adjust->RefreshModel(c.num);
        EXPECT_FLOAT_EQ(model->GetTransform().GetLocalScale().x, c.scale) << c.num;
        EXPECT_FLOAT_EQ(model->GetTransform().GetLocalPosition().y, c.scale / 10) << c.num;
    }
}

TEST_F(TentacleTest, PlaneFitsTheArrowTextureToItsLength) {
    // Built as templates and then instantiated, so Plane wakes on a complete hierarchy, with the
    // scales and the renderer in place.
    engine::GameObject* tpl = engine::GameObject::CreateTemplate("Track");
    tpl->GetTransform().SetLocalScale({1, 1, 10});
    engine::GameObject* cube = engine::GameObject::CreateTemplate("Cube");
    cube->GetTransform().SetParent(&tpl->GetTransform(), false);
    cube->GetTransform().SetLocalScale({1, 1, 2});
    engine::GameObject* inner = engine::GameObject::CreateTemplate("Cube");
    inner->GetTransform().SetParent(&cube->GetTransform(), false);
    inner->AddComponent<engine::MeshRenderer>();
    tpl->AddComponent<Plane>();
    engine::GameObject* track = engine::Instantiate(*tpl);
    auto* r = track->GetTransform().Find("Cube/Cube")->GetGameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(r->GetTextureScale(), engine::Vector2(1, -5));
}

}  // namespace
}  // namespace game::testing
