#include <glm/gtc/epsilon.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/math/detail/LookRotationsWidth.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerReadsBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{0, 0, -10}, {0, 0, 350}},    {{0, -90, 0}, {0, 270, 0}}, {{30, 45, 60}, {30, 45, 60}},
        {{-20, 400, 5}, {340, 40, 5}}, {{10, 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(ToEuler(Euler(c.in)), c.out, 1e-2f);
    }
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    // Z first turns +X into +Y; X then tips +Y towards +Z; Y then swings +Z towards +X.
    Quaternion q = Euler(90, 90, 90);
    Quaternion expected =
        AngleAxis(90, Vec3::Up()) * AngleAxis(90, Vec3::Right()) * AngleAxis(90, Vec3::Forward());
    ExpectNear(q * Vec3::Right(), expected * Vec3::Right());
    // Positive Y turns forward to the right in a left-handed world.
    ExpectNear(Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    // Positive X pitches forward down.
    ExpectNear(Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down());
}

TEST(MathTest, LookRotationMapsForwardAndKeepsUp) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {-3, 0.5f, 2}};
    for (const Vector3& d : dirs) {
        Quaternion q = LookRotation(d, Vec3::Up());
        ExpectNear(q * Vec3::Forward(), SafeNormalize(d));
        EXPECT_NEAR(glm::length(q), 1.0f, kEps);
        if (std::abs(SafeNormalize(d).y) < 0.99f) {
            EXPECT_GT((q * Vec3::Up()).y, 0.0f);
        }
    }
    ExpectNear(LookRotation({1, 0, 0}) * Vec3::Up(), Vec3::Up());
}

TEST(MathTest, LookRotationsAgreeWithLookRotationInValueAndSign) {
    // One of each way the general version picks its largest term, straight up and down, almost
    // vertical, tiny, zero, then a spread of seeded directions.
    std::vector<Vector3> dirs = {{0, 0, 1},     {1, 0.2f, 0.1f}, {-1, 0.3f, -0.2f}, {0.1f, -0.2f, -1},
                                 {0, 1, 0},     {0, -2, 0},      {1e-7f, 1, 0},     {0, -1, 1e-7f},
                                 {1e-4f, 0, 0}, {0, 0, 0},       {-3, 0.5f, 2},     {0.2f, 5, -0.1f}};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    };
    for (int i = 0; i < 500; ++i)
        dirs.emplace_back(next(), next(), next());
    std::vector<Quaternion> fast(dirs.size());
    LookRotations(dirs.data(), fast.data(), dirs.size());
    for (size_t i = 0; i < dirs.size(); ++i) {
        const Quaternion q = LookRotation(dirs[i]);
        SCOPED_TRACE(::testing::Message()
                     << "direction " << dirs[i].x << ", " << dirs[i].y << ", " << dirs[i].z);
        EXPECT_NEAR(fast[i].w, q.w, 2e-6f);
        EXPECT_NEAR(fast[i].x, q.x, 2e-6f);
        EXPECT_NEAR(fast[i].y, q.y, 2e-6f);
        EXPECT_NEAR(fast[i].z, q.z, 2e-6f);
    }
}

// Runs are cut into groups of four, two groups side by side, and a padded tail: whatever the
// length, each heading's rotation is the one it gets alone, to the bit.
TEST(MathTest, LookRotationsGivesEachHeadingTheSameBitsInAnyRunLength) {
    std::vector<Vector3> dirs;
    for (int i = 0; i < 13; ++i)
        dirs.emplace_back(0.3f * static_cast<float>(i) - 1.0f, 0.7f - 0.1f * static_cast<float>(i), 1.0f);
    dirs[5] = Vector3(0, 1, 0);  // straight up, in the middle of a group
    dirs[6] = Vector3(0.0f);
    std::vector<Quaternion> alone(dirs.size());
    for (size_t i = 0; i < dirs.size(); ++i)
        LookRotations(&dirs[i], &alone[i], 1);
    for (size_t n = 1; n <= dirs.size(); ++n) {
        std::vector<Quaternion> run(n + 1, Quaternion(7, 7, 7, 7));
        LookRotations(dirs.data(), run.data(), n);
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(run[i], alone[i]) << "run of " << n << ", heading " << i;
        EXPECT_EQ(run[n], Quaternion(7, 7, 7, 7)) << "run of " << n << " wrote past its end";
    }
    // Eight lanes where the processor has them: the very bits of four, over a spread of headings.
    uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    };
    for (int i = 0; i < 1000; ++i)
        dirs.emplace_back(next(), next() * (i % 7 == 0 ? 1e-4f : 1.0f), next());
    std::vector<Quaternion> four(dirs.size()), eight(dirs.size());
    detail::LookRotationsFourWide(dirs.data(), four.data(), dirs.size());
    if (!detail::LookRotationsEightWide(dirs.data(), eight.data(), dirs.size()))
        GTEST_SKIP() << "no eight-lane vectors on this processor";
    for (size_t i = 0; i < dirs.size(); ++i)
        EXPECT_EQ(eight[i], four[i]) << "heading " << i;
}

TEST(MathTest, SafeNormalizeZeroesTinyVectors) {
    EXPECT_EQ(SafeNormalize(Vector3(1e-6f, 0, 0)), Vector3(0.0f));
    EXPECT_EQ(SafeNormalize(Vector3(1e-5f, 0, 0)), Vector3(0.0f));
    ExpectNear(SafeNormalize(Vector3(2e-5f, 0, 0)), Vector3(1, 0, 0));
}

TEST(MathTest, NlerpAndSlerpTakeTheShortWay) {
    Quaternion a = Euler(0, 10, 0);
    Quaternion b = -Euler(0, 30, 0);  // same rotation, other hemisphere
    ExpectNear(ToEuler(Slerp(a, b, 0.5f)), {0, 20, 0}, 1e-2f);
    ExpectNear(ToEuler(Nlerp(a, b, 0.5f)), {0, 20, 0}, 1e-2f);
}

using TransformTest = testing::EngineTest;

TEST_F(TransformTest, LocalRotationOfMinusTenAboutZReadsBack350) {
    GameObject* go = GameObject::Create();
    go->GetTransform().SetLocalEulerAngles({0, 0, -10});
    EXPECT_NEAR(go->GetTransform().GetLocalEulerAngles().z, 350.0f, 1e-3f);
}

TEST_F(TransformTest, WorldAndLocalStayConsistentUnderReparenting) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    a->GetTransform().SetPositionAndRotation({10, 0, 0}, Euler(0, 90, 0));
    a->GetTransform().SetLocalScale({2, 2, 2});
    b->GetTransform().SetPosition({0, 5, 0});
    c->GetTransform().SetPosition({1, 1, 1});
    c->GetTransform().SetRotation(Euler(0, 45, 0));

    // Keeping the world pose.
    c->GetTransform().SetParent(&a->GetTransform(), true);
    ExpectNear(c->GetTransform().GetPosition(), {1, 1, 1});
    ExpectNear(c->GetTransform().GetEulerAngles(), {0, 45, 0}, 1e-2f);
    ExpectNear(a->GetTransform().TransformPoint(c->GetTransform().GetLocalPosition()), {1, 1, 1});
    ExpectNear(c->GetTransform().GetLossyScale(), {1, 1, 1});

    // Keeping the local pose: the world pose follows the new parent.
    Vector3 local = c->GetTransform().GetLocalPosition();
    c->GetTransform().SetParent(&b->GetTransform(), false);
    EXPECT_EQ(c->GetTransform().GetLocalPosition(), local);
    ExpectNear(c->GetTransform().GetPosition(), Vector3(0, 5, 0) + local);

    // Moving a parent moves the child's cached world position.
    b->GetTransform().SetPosition({0, 6, 0});
    ExpectNear(c->GetTransform().GetPosition(), Vector3(0, 6, 0) + local);
    ExpectNear(c->GetTransform().InverseTransformPoint(c->GetTransform().GetPosition()), {0, 0, 0});

    // Un-parenting keeps the world pose.
    Vector3 world = c->GetTransform().GetPosition();
    c->GetTransform().SetParent(nullptr, true);
    ExpectNear(c->GetTransform().GetLocalPosition(), world);
}

TEST_F(TransformTest, ChainWritesAndReadsAgree) {
    // A bone chain written root to tip, then read back: the reads see every write.
    std::vector<Transform*> bones;
    Transform* parent = nullptr;
    for (int i = 0; i < 5; ++i) {
        GameObject* bone = GameObject::Create("bone" + std::to_string(i));
        if (parent != nullptr)
            bone->GetTransform().SetParent(parent, false);
        bones.push_back(&bone->GetTransform());
        parent = &bone->GetTransform();
    }
    auto target = [](int i) { return Vector3(static_cast<float>(i), static_cast<float>(i * i), 0.5f * i); };
    // Each bone is placed, then turned toward where the next will go; placing the next one
    // afterwards must undo the parent's turn.
    for (int i = 0; i < 5; ++i) {
        bones[i]->SetPosition(target(i));
        bones[i]->LookAt(target(i + 1));
    }
    for (int i = 0; i < 5; ++i) {
        ExpectNear(bones[i]->GetPosition(), target(i));
        ExpectNear(bones[i]->GetForward(), SafeNormalize(target(i + 1) - target(i)));
    }
    // The one-call form gives the same pose, also under a moved and turned root.
    GameObject* root = GameObject::Create("root");
    bones[0]->SetParent(&root->GetTransform());
    root->GetTransform().SetPositionAndRotation({3, 0, 0}, Euler(0, 30, 0));
    for (int i = 0; i < 5; ++i)
        bones[i]->SetPositionAndRotation(target(i), LookRotation(target(i + 1) - target(i)));
    for (int i = 0; i < 5; ++i) {
        ExpectNear(bones[i]->GetPosition(), target(i));
        ExpectNear(bones[i]->GetForward(), SafeNormalize(target(i + 1) - target(i)));
        ExpectNear(bones[i]->GetParent()->TransformPoint(bones[i]->GetLocalPosition()), target(i));
    }
}

TEST_F(TransformTest, SetWorldPosesWritesWhatOneByOneWritesWould) {
    // Two twin rigs: siblings under a moved, turned and scaled parent, then a root node and a node
    // under another parent, so the batch must notice each change of parent. One node is not aimed
    // and keeps its local heading; a grandchild must follow its parent's new pose.
    auto rig = [] {
        GameObject* parent = GameObject::Create("parent");
        parent->GetTransform().SetPositionAndRotation({1, 2, 3}, Euler(10, 40, 0));
        parent->GetTransform().SetLocalScale({2, 2, 0.5f});
        GameObject* other = GameObject::Create("other");
        other->GetTransform().SetPosition({-4, 0, 1});
        std::vector<Transform*> nodes;
        for (int i = 0; i < 5; ++i) {
            GameObject* go = GameObject::Create("node");
            if (i < 3)
                go->GetTransform().SetParent(&parent->GetTransform(), false);
            else if (i == 4)
                go->GetTransform().SetParent(&other->GetTransform(), false);
            go->GetTransform().SetLocalRotation(Euler(0, 0, 15.0f * i));
            nodes.push_back(&go->GetTransform());
        }
        GameObject* leaf = GameObject::Create("leaf");
        leaf->GetTransform().SetParent(nodes[1], false);
        leaf->GetTransform().SetLocalPosition({0, 0, 1});
        return nodes;
    };
    const std::vector<Transform*> batch = rig();
    const std::vector<Transform*> single = rig();
    const Vector3 positions[5] = {{0, 1, 0}, {1, 1, 2}, {2, 0, 3}, {5, 5, 5}, {-1, 2, -3}};
    const Quaternion rotations[5] = {Euler(0, 30, 0), Euler(20, 0, 5), Euler(0, 0, 0), Euler(0, 90, 90),
                                     Euler(45, 45, 0)};
    const std::uint8_t aimed[5] = {1, 1, 0, 1, 1};
    Transform::SetWorldPoses(batch, positions, rotations, aimed);
    for (int i = 0; i < 5; ++i) {
        if (aimed[i] != 0)
            single[i]->SetPositionAndRotation(positions[i], rotations[i]);
        else
            single[i]->SetPosition(positions[i]);
    }
    auto near = [](const Quaternion& a, const Quaternion& b) {
        EXPECT_NEAR(glm::abs(glm::dot(a, b)), 1.0f, 1e-6f);
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(::testing::Message() << "node " << i);
        ExpectNear(batch[i]->GetPosition(), single[i]->GetPosition(), 1e-5f);
        ExpectNear(batch[i]->GetLocalPosition(), single[i]->GetLocalPosition(), 1e-5f);
        ExpectNear(batch[i]->GetLossyScale(), single[i]->GetLossyScale(), 1e-6f);
        near(batch[i]->GetRotation(), single[i]->GetRotation());
        near(batch[i]->GetLocalRotation(), single[i]->GetLocalRotation());
    }
    ExpectNear(batch[1]->GetChild(0)->GetPosition(), single[1]->GetChild(0)->GetPosition(), 1e-5f);
    ExpectNear(batch[1]->GetChild(0)->GetPosition(), batch[1]->TransformPoint({0, 0, 1}), 1e-5f);
}

TEST_F(TransformTest, FindWalksPathsAndSiblingOrder) {
    GameObject* root = GameObject::Create("Root");
    GameObject* head = GameObject::Create("Head");
    GameObject* tip = GameObject::Create("Tip");
    GameObject* other = GameObject::Create("Other");
    head->GetTransform().SetParent(&root->GetTransform());
    tip->GetTransform().SetParent(&head->GetTransform());
    other->GetTransform().SetParent(&root->GetTransform());
    tip->SetActive(false);
    EXPECT_EQ(root->GetTransform().Find("Head/Tip"), &tip->GetTransform()) << "inactive objects are found";
    EXPECT_EQ(root->GetTransform().Find("Head/Nope"), nullptr);
    EXPECT_EQ(root->GetTransform().FindComponent<Transform>("Head/Tip"), &tip->GetTransform());
    EXPECT_EQ(root->GetTransform().FindComponent<Transform>("Head/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/Head/Tip"), tip);
    EXPECT_EQ(other->GetTransform().GetSiblingIndex(), 1);
    head->GetTransform().SetAsLastSibling();
    EXPECT_EQ(root->GetTransform().GetChild(0), &other->GetTransform());
}

}  // namespace
}  // namespace engine
