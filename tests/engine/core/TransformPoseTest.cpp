/*
 * Checks that bones driven through a TransformPose read exactly like bones written directly with
 * Transform::SetWorldPoses. Two identical rigs take the same changes, one written each way, and
 * are then compared node by node with exact equality. Around that comparison, the tests pin down
 * when the pose's matrices may be used, when a node's version moves, and what becomes of the bones
 * once their pose is gone or cannot drive them. Both rigs must get every change, or the comparison
 * says nothing about the pose.
 */
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/TransformPose.h"
#include "engine/math/Math.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using TransformPoseTest = testing::EngineTest;

// A bone rig: five sibling bones and an undriven "Root" under a turned, scaled parent, which
// hangs under a moved top node.
struct Rig {
    // Plain pointers: a Rig owns none of its nodes, and a bone destroyed by a test leaves its old
    // pointer in the list.
    Transform* top = nullptr;
    Transform* parent = nullptr;
    Transform* root = nullptr;
    std::vector<Transform*> bones;

    static Rig Make(const std::string& name) {
        Rig r;
        r.top = &GameObject::Create(name)->GetTransform();
        r.top->SetPositionAndRotation({1, 2, 3}, Euler(10, 40, 0));
        // Together with the parent's own scale this gives 2, 3 and 1 on the three axes, so swapped
        // or dropped axes would show in the comparison.
        r.top->SetLocalScale({2, 2, 2});
        r.parent = &GameObject::Create("Bones")->GetTransform();
        r.parent->SetParent(r.top, false);
        r.parent->SetLocalPosition({0, 1, 0});
        r.parent->SetLocalRotation(Euler(0, 0, 20));
        r.parent->SetLocalScale({1, 1.5f, 0.5f});
        // Shares the bones' parent but stays out of the bones list, so the pose has an undriven
        // sibling to leave alone. It is the parent's first child, which puts bone i at child index
        // i + 1.
        r.root = &GameObject::Create("Root")->GetTransform();
        r.root->SetParent(r.parent, false);
        const char* names[5] = {"B1", "B2", "B3", "B4", "B5"};
        for (int i = 0; i < 5; ++i) {
            Transform* bone = &GameObject::Create(names[i])->GetTransform();
            bone->SetParent(r.parent, false);
            // Headings of 0, 15, 30, 45 and 60 degrees, so that each bone starts with a local turn
            // of its own.
            bone->SetLocalRotation(Euler(0, 0, 15.0f * static_cast<float>(i)));
            r.bones.push_back(bone);
        }
        return r;
    }
};

// The new node goes in with its local values kept, after the children already there.
Transform* AddChild(Transform* parent, const char* name, const Vector3& local) {
    Transform* child = &GameObject::Create(name)->GetTransform();
    child->SetParent(parent, false);
    child->SetLocalPosition(local);
    return child;
}

// World positions and rotations by bone index. Where aimed is 0 the rotation is ignored and only
// the position is written. The writes take bare pointers with no length, so the five entries must
// match the rig's five bones.
struct Poses {
    std::array<Vector3, 5> positions;
    std::array<Quaternion, 5> rotations;
    std::array<std::uint8_t, 5> aimed;
};

const Poses kPoseA{{{{0, 1, 0}, {1, 1, 2}, {2, 0, 3}, {5, 5, 5}, {-1, 2, -3}}},
                   {{Euler(0, 30, 0), Euler(20, 0, 5), Euler(0, 0, 0), Euler(0, 90, 90), Euler(45, 45, 0)}},
                   {{1, 1, 1, 1, 1}}};
// Two bones unaimed: they keep the local turn the last aimed write gave them.
const Poses kPoseB{{{{3, 1, 0}, {3, 1, 0}, {2, 4, 1}, {0, 0, 7}, {1, 1, 1}}},
                   {{Euler(5, 0, 0), Euler(0, 0, 0), Euler(0, 60, 10), Euler(0, 0, 0), Euler(80, 0, 0)}},
                   {{1, 0, 1, 0, 1}}};

// The same rig twice: one written the ordinary way, one through a pose.
struct Twin {
    Rig eager = Rig::Make("eager");
    Rig posed = Rig::Make("posed");
    // Declared last, so it is destroyed before the rigs' bone lists.
    TransformPose pose;

    void Write(const Poses& p) {
        Transform::SetWorldPoses(eager.bones, p.positions.data(), p.rotations.data(), p.aimed.data());
        // A binding is kept for as long as Drives accepts it, so later writes go through one that
        // has lived through the changes in between, not through a fresh one each time.
        if (!pose.Drives(posed.bones))
            pose.Bind(posed.bones);
        pose.Write(p.positions.data(), p.rotations.data(), p.aimed.data());
    }
    void Both(const std::function<void(Rig&)>& fn) {
        fn(eager);
        fn(posed);
    }
};

// Compares with ==, not within a tolerance, so both ways must round alike. Names are left out
// because the top nodes differ in theirs. The ASSERT on the child count returns from this call
// before GetChild could be asked for a child that one side lacks.
void ExpectSame(const Transform& a, const Transform& b) {
    EXPECT_EQ(a.GetPosition(), b.GetPosition());
    EXPECT_EQ(a.GetRotation(), b.GetRotation());
    EXPECT_EQ(a.GetLossyScale(), b.GetLossyScale());
    EXPECT_EQ(a.GetLocalPosition(), b.GetLocalPosition());
    EXPECT_EQ(a.GetLocalRotation(), b.GetLocalRotation());
    EXPECT_EQ(a.GetLocalScale(), b.GetLocalScale());
    ASSERT_EQ(a.GetChildCount(), b.GetChildCount());
    for (int i = 0; i < a.GetChildCount(); ++i)
        ExpectSame(*a.GetChild(i), *b.GetChild(i));
}

TEST_F(TransformPoseTest, DrivenBonesReadWhatDirectWritesWouldGiveThroughEveryChange) {
    Twin twin;
    GameObject* pool = GameObject::Create("Pool");
    pool->GetTransform().SetPosition({0, -50, 0});
    // The steps build on each other: each starts from what the ones before left behind, so moving
    // or removing one changes what the later ones test.
    const struct {
        const char* step;
        std::function<void(Twin&)> run;
    } steps[] = {
        {"first write", [](Twin& t) { t.Write(kPoseA); }},
        {"parent moves after the write",
         [](Twin& t) { t.Both([](Rig& r) {
                           r.parent->SetPosition({0, 3, 1});
                       }); }},
        {"top turns", [](Twin& t) { t.Both([](Rig& r) { r.top->SetRotation(Euler(0, -70, 5)); }); }},
        {"write with unaimed bones", [](Twin& t) { t.Write(kPoseB); }},
        {"a bone written directly",
         [](Twin& t) {
             // Bones 1 and 3 are unaimed in kPoseB, so the write in the next step must keep the 30
             // degree turn of bone 1, and the scale of bone 3 as well.
             t.Both([](Rig& r) {
                 r.bones[2]->SetLocalPosition({0, 0, 9});
                 r.bones[1]->SetLocalRotation(Euler(30, 0, 0));
                 r.bones[3]->SetLocalScale({1, 2, 1});
             });
         }},
        {"write after the direct write", [](Twin& t) { t.Write(kPoseB); }},
        {"a bone gains a child",
         [](Twin& t) { t.Both([](Rig& r) {
                           AddChild(r.bones[1], "Tip", {0, 0, 1});
                       }); }},
        {"write with a bone that has a child", [](Twin& t) { t.Write(kPoseA); }},
        {"the child read, then the parent moves",
         [](Twin& t) {
             // The read gives the child a chance to cache its world position; the parent's move
             // must then make that value stale.
             t.Both([](Rig& r) {
                 (void)r.bones[1]->GetChild(0)->GetPosition();
                 r.parent->SetLocalPosition({0, 2, 0});
             });
         }},
        {"write after the move", [](Twin& t) { t.Write(kPoseB); }},
        {"the child written directly",
         [](Twin& t) { t.Both([](Rig& r) {
                           r.bones[1]->GetChild(0)->SetLocalPosition({1, 0, 2});
                       }); }},
        {"write after the child's write", [](Twin& t) { t.Write(kPoseA); }},
        {"the child gains a child",
         [](Twin& t) { t.Both([](Rig& r) {
                           AddChild(r.bones[1]->GetChild(0), "Grand", {0, 1, 0});
                       }); }},
        {"write with a grandchild", [](Twin& t) { t.Write(kPoseB); }},
        {"the grandchild goes",
         [](Twin& t) {
             t.Both([](Rig& r) { DestroyImmediate(&r.bones[1]->GetChild(0)->GetChild(0)->GetGameObject()); });
         }},
        {"write without it", [](Twin& t) { t.Write(kPoseA); }},
        {"a second child joins",
         [](Twin& t) { t.Both([](Rig& r) {
                           AddChild(r.bones[1], "Second", {0, 0, 3});
                       }); }},
        {"write with two children", [](Twin& t) { t.Write(kPoseB); }},
        {"the second child put first",
         [](Twin& t) { t.Both([](Rig& r) { r.bones[1]->GetChild(1)->SetAsFirstSibling(); }); }},
        {"write with the children swapped", [](Twin& t) { t.Write(kPoseA); }},
        {"the first child goes",
         [](Twin& t) {
             // After the swap the first child is "Second", so "Tip" is the one that stays.
             t.Both([](Rig& r) { DestroyImmediate(&r.bones[1]->GetChild(0)->GetGameObject()); });
         }},
        {"write with the second child first", [](Twin& t) { t.Write(kPoseA); }},
        {"a bone moves to another parent",
         [](Twin& t) { t.Both([](Rig& r) { r.bones[3]->SetParent(r.top, true); }); }},
        {"write with a bone elsewhere", [](Twin& t) { t.Write(kPoseB); }},
        {"the rig goes to the pool and back",
         [pool](Twin& t) {
             t.Both([pool](Rig& r) {
                 r.top->GetGameObject().SetActive(false);
                 // The local pose is kept, so the whole rig drops by 50 in world space. It changes
                 // parent while inactive and wakes up under the pool.
                 r.top->SetParent(&pool->GetTransform(), false);
                 r.top->GetGameObject().SetActive(true);
             });
         }},
        {"write in the pool", [](Twin& t) { t.Write(kPoseA); }},
        {"parent rescaled", [](Twin& t) { t.Both([](Rig& r) {
                                              // No write follows, so the bones must take up the
                                              // new scale from the parent alone.
                                              r.parent->SetLocalScale({3, 3, 3});
                                          }); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.run(twin);
        // Worked out from the pose without a visit to the child, where it is driven.
        for (size_t i = 0; i < twin.posed.bones.size(); ++i) {
            // Bone 3 leaves the parent in a later step and is skipped from then on, as are bones
            // with no child to ask about.
            if (twin.posed.bones[i]->GetParent() == twin.posed.parent &&
                twin.posed.bones[i]->GetChildCount() > 0) {
                // Has to come before ExpectSame, whose reads visit the child itself.
                EXPECT_EQ(twin.pose.ChildPosition(i), twin.eager.bones[i]->GetChild(0)->GetPosition()) << i;
            }
        }
        ExpectSame(*twin.eager.top, *twin.posed.top);
    }
}

TEST_F(TransformPoseTest, MatricesAreHandedOutOnlyWhileTheyHold) {
    Twin twin;
    EXPECT_EQ(twin.pose.GetMatrices(), nullptr);  // nothing written yet
    auto expectMatrices = [&twin] {
        // Fetched anew on each call, since an earlier pointer says nothing about whether the
        // matrices still hold.
        const Matrix4x4* m = twin.pose.GetMatrices();
        ASSERT_NE(m, nullptr);
        for (size_t i = 0; i < twin.eager.bones.size(); ++i)
            EXPECT_EQ(m[i], twin.eager.bones[i]->GetLocalToWorldMatrix()) << "bone " << i;
    };
    twin.Write(kPoseA);
    expectMatrices();
    twin.Write(kPoseB);
    expectMatrices();
    // Reading the bones does not change them.
    for (Transform* b : twin.posed.bones)
        (void)b->GetPosition();
    expectMatrices();

    twin.posed.top->SetPosition({0, 0, 4});  // through the walk, to the parent
    EXPECT_EQ(twin.pose.GetMatrices(), nullptr);
    // The eager rig gets the same move, so that both parents stand alike again for the exact
    // comparison.
    twin.eager.top->SetPosition({0, 0, 4});
    twin.Write(kPoseA);
    expectMatrices();

    // One bone written directly withdraws the matrices of all five, as they are handed out as one
    // array.
    twin.posed.bones[0]->SetPosition({1, 1, 1});
    EXPECT_EQ(twin.pose.GetMatrices(), nullptr);
    twin.eager.bones[0]->SetPosition({1, 1, 1});
    twin.Write(kPoseB);
    expectMatrices();

    // A bone destroyed under the pose: no matrices and no crash on the next write.
    DestroyImmediate(&twin.posed.bones[4]->GetGameObject());
    EXPECT_EQ(twin.pose.GetMatrices(), nullptr);
    // Goes to the pose itself because twin.Write would pass Drives a list that still holds the
    // destroyed bone's pointer. The data keeps its five entries, so the other bones keep their
    // indices.
    twin.pose.Write(kPoseA.positions.data(), kPoseA.rotations.data(), kPoseA.aimed.data());
    EXPECT_EQ(twin.pose.GetMatrices(), nullptr);
    EXPECT_EQ(twin.posed.bones[0]->GetPosition(), kPoseA.positions[0]);  // the others still driven
}

TEST_F(TransformPoseTest, VersionsMoveWithEveryChangeAndOnlyThen) {
    Twin twin;
    Transform& bone = *twin.posed.bones[2];
    // A childless child of a bone follows it: it is driven along, and has versions of its own.
    Transform& tip = GameObject::Create("Tip")->GetTransform();
    // Parented before the first write, so the tip is already there when the pose is bound.
    tip.SetParent(&bone, false);
    twin.Write(kPoseA);
    ASSERT_EQ(tip.GetPose(), &twin.pose);
    for (Transform* t : {&bone, &tip}) {
        SCOPED_TRACE(t->GetGameObject().GetName());
        twin.Write(kPoseA);
        // Versions are only compared for being equal or different; nothing here expects them to
        // grow.
        uint32_t v = t->GetVersion();
        EXPECT_EQ(t->GetVersion(), v);
        (void)t->GetPosition();
        EXPECT_EQ(t->GetVersion(), v);

        twin.Write(kPoseB);
        EXPECT_NE(t->GetVersion(), v);
        v = t->GetVersion();
        // On the tip's pass the parent already stands at this position, so setting an unchanged
        // value must move the version too. An early return for equal values would fail here.
        twin.posed.parent->SetLocalPosition({0, 0, 1});
        EXPECT_NE(t->GetVersion(), v);
        v = t->GetVersion();
        (void)t->GetPosition();
        EXPECT_EQ(t->GetVersion(), v);
        twin.posed.top->SetLocalPosition({0, 0, 2});  // two levels up
        EXPECT_NE(t->GetVersion(), v);
    }
}

TEST_F(TransformPoseTest, BonesOutliveTheirPoseAsOrdinaryNodes) {
    Rig eager = Rig::Make("eager");
    Rig posed = Rig::Make("posed");
    for (Rig* r : {&eager, &posed})
        AddChild(r->bones[0], "Tip", {0, 0, 1});
    {
        // The inner scope ends the pose while the bones live on. They must keep the last written
        // pose and stop pointing at the destroyed object.
        TransformPose pose;
        pose.Bind(posed.bones);
        pose.Write(kPoseA.positions.data(), kPoseA.rotations.data(), kPoseA.aimed.data());
        EXPECT_EQ(posed.bones[0]->GetPose(), &pose);
    }
    Transform::SetWorldPoses(eager.bones, kPoseA.positions.data(), kPoseA.rotations.data(),
                             kPoseA.aimed.data());
    EXPECT_EQ(posed.bones[0]->GetPose(), nullptr);
    // The tip was driven along with its bone and must be let go with it.
    EXPECT_EQ(posed.bones[0]->GetChild(0)->GetPose(), nullptr);
    ExpectSame(*eager.top, *posed.top);
    // Back in the parent's walk: a moved parent reaches them again.
    eager.parent->SetPosition({4, 4, 4});
    posed.parent->SetPosition({4, 4, 4});
    ExpectSame(*eager.top, *posed.top);
}

TEST_F(TransformPoseTest, BonesWithoutACommonParentAreWrittenDirectly) {
    Rig eager = Rig::Make("eager");
    Rig posed = Rig::Make("posed");
    // The other four bones still share a parent, yet the loop below expects none of the five to be
    // driven.
    for (Rig* r : {&eager, &posed})
        r->bones[0]->SetParent(nullptr, true);  // the first decides the parent: none
    TransformPose pose;
    pose.Bind(posed.bones);
    pose.Write(kPoseA.positions.data(), kPoseA.rotations.data(), kPoseA.aimed.data());
    Transform::SetWorldPoses(eager.bones, kPoseA.positions.data(), kPoseA.rotations.data(),
                             kPoseA.aimed.data());
    EXPECT_EQ(pose.GetMatrices(), nullptr);
    for (size_t i = 0; i < eager.bones.size(); ++i) {
        EXPECT_EQ(posed.bones[i]->GetPose(), nullptr);
        // Compared bone by bone, because bone 0 no longer hangs under the top node and a walk from
        // there would miss it.
        ExpectSame(*eager.bones[i], *posed.bones[i]);
    }
}

}  // namespace
}  // namespace engine
