/*
 * Drives the runner's camera through simulated frames and checks where it stands and which way it
 * faces. An avatar that serves only as a transform to aim at is usually placed first, then a live
 * camera is added and given Init, after which a frame or a ResetCamera call places it relative to
 * the target point. The instance pointers of the controller and the camera are shared between
 * tests, so the fixture clears them before each one. The simpler follower is stepped by calling
 * its physics update directly.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Math.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/runner/CameraControl.h"
#include "game/runner/CameraFollow.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A level controller and avatar that never wake: the camera only reads the avatar's top point, so
// tests move the avatar's transform and nothing else runs.
class CameraControlTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Install();
        EvtDispatcher::ResetForTests();
        // A controller left from another test would move the target point, and one test depends on
        // there being none.
        GameContral::Inst = nullptr;
        CameraControl::Inst = nullptr;
    }
    void TearDown() override {
        GameContral::Inst = nullptr;
        EngineTest::TearDown();
    }

    // Nothing wakes here, so the controller's player and the shared instance are set by hand. A
    // second call makes the newest controller the current one.
    void AddAvatar(const Vector3& position) {
        engine::GameObject* level = engine::GameObject::CreateTemplate("GameContral");
        engine::GameObject* avatar = engine::GameObject::CreateTemplate("Player");
        m_Avatar = avatar->AddComponent<Player>();
        avatar->GetTransform().SetPosition(position);
        GameContral* controller = level->AddComponent<GameContral>();
        controller->player = m_Avatar;
        GameContral::Inst = controller;
    }
    void MoveAvatar(const Vector3& position) { m_Avatar->GetTransform().SetPosition(position); }

    // The position is set before the component is added, so the component finds the scene's
    // placement when it arrives.
    CameraControl* AddCamera(const Vector3& position = Vector3(0.0f)) {
        engine::GameObject* camera = engine::GameObject::Create("MainCamera");
        camera->GetTransform().SetPosition(position);
        return camera->AddComponent<CameraControl>();
    }

    Player* m_Avatar = nullptr;
};

TEST_F(CameraControlTest, StaysWhereTheScenePutItUntilInit) {
    AddAvatar({2, 0, 10});
    CameraControl* camera = AddCamera({5, 6, 7});
    Frames(10);
    ExpectNear(camera->GetTransform().GetPosition(), {5, 6, 7});
    EXPECT_EQ(CameraControl::Inst.Get(), camera);

    camera->Init();
    Frames(1);
    // The avatar stands at z 10 and the Behind view keeps 5.9 back, so the first frame after Init
    // puts the camera at 4.1.
    EXPECT_NEAR(camera->GetTransform().GetPosition().z, 10 - 5.9f, 1e-4f);
}

TEST_F(CameraControlTest, BehindClosesEightPercentOfTheSidewaysGapPerFrameAndLooksStraightDownTheTrack) {
    AddAvatar({0, 0, 0});
    CameraControl* camera = AddCamera();
    camera->Init();
    // Three frames with the avatar at the origin keep the camera at x 0, so the move below opens a
    // gap of exactly 1.
    Frames(3);
    MoveAvatar({1, 0, 4});

    // x after n frames: 1 - 0.92^n; height and distance follow exactly at once.
    const struct {
        // Frames to run since the previous row, not in total: 1 + 1 + 1 + 27 makes the 30 in the
        // last expected value.
        int frames;
        float x;
    } cases[] = {{1, 0.08f}, {1, 0.1536f}, {1, 0.221312f}, {27, 1 - std::pow(0.92f, 30.0f)}};
    for (const auto& c : cases) {
        Frames(c.frames);
        const engine::Transform& t = camera->GetTransform();
        EXPECT_NEAR(t.GetPosition().x, c.x, 1e-4f);
        EXPECT_NEAR(t.GetPosition().y, 3.4f, 1e-4f);
        EXPECT_NEAR(t.GetPosition().z, 4 - 5.9f, 1e-4f);
        // The camera is still short of the avatar's x, so aiming at the avatar itself would give a
        // positive forward x. Zero means the look-at point shares the camera's own x.
        const Vector3 forward = t.GetRotation() * Vector3(0, 0, 1);
        EXPECT_NEAR(forward.x, 0.0f, 1e-4f) << "the camera turned sideways";
        EXPECT_GT(forward.z, 0.9f);
    }
}

TEST_F(CameraControlTest, WithoutALevelControllerTheTargetIsAboveTheOrigin) {
    CameraControl* camera = AddCamera();
    camera->Init();
    Frames(1);
    // Without a controller the target is (0, 1, 0), hence the 1 added to the usual height of 3.4.
    ExpectNear(camera->GetTransform().GetPosition(), {0, 1 + 3.4f, -5.9f});
}

// Scale interpolates the offset from Behind to the new preset: for Side at 0.5 the height is
// halfway between 3.4 and -1.5, which is 0.95. A Scale of 1.7 gives the same place as 1. Centring
// is not blended: at Scale 0 the offset is still Behind's, yet the target's x is already zero.
TEST_F(CameraControlTest, PresetBlendAndCentreLock) {
    const struct {
        CameraAnglePreset to;
        float scale;
        Vector3 offset;  // from the target point
        bool centred;    // the target's X is zeroed
    } cases[] = {
        {CameraAnglePreset::Side, 0.0f, {0, 3.4f, -5.9f}, true},
        {CameraAnglePreset::Side, 0.5f, {2.165f, 0.95f, -5.985f}, true},
        {CameraAnglePreset::Side, 1.0f, {4.33f, -1.5f, -6.07f}, true},
        {CameraAnglePreset::Side, 1.7f, {4.33f, -1.5f, -6.07f}, true},
        {CameraAnglePreset::Boss, 0.5f, {6.45f, 5.7f, -10.555f}, false},
        {CameraAnglePreset::Overhead, 1.0f, {5.5f, 12, -16}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.to) << " at " << c.scale);
        const Vector3 avatar{3, 0.5f, 20};
        AddAvatar(avatar);
        CameraControl* camera = AddCamera();
        camera->Init();
        camera->SwitchCamMode(c.to, 0.5f);
        EXPECT_EQ(camera->OldCameraAnglePreset, CameraAnglePreset::Behind);
        // Scale must be written after SwitchCamMode, which sets it back to 0. No frame runs before
        // the check, so the blend cannot move the value.
        camera->Scale = c.scale;
        camera->ResetCamera();
        const Vector3 target{c.centred ? 0.0f : avatar.x, avatar.y, avatar.z};
        ExpectNear(camera->GetTransform().GetPosition(), target + c.offset);
    }
}

TEST_F(CameraControlTest, SwitchBlendsOverItsTimeWithTheAvatarOffTheCentreLine) {
    AddAvatar({-2, 0, 30});
    CameraControl* camera = AddCamera();
    camera->Init();
    Frames(2);
    camera->SwitchCamMode(CameraAnglePreset::Side, 0.5f);
    EXPECT_EQ(camera->Scale, 0.0f);
    // The switch copies the new preset's offsets into the test fields even though IsTest is off.
    ExpectNear(camera->_TestOffset, {4.33f, -1.5f, -6.07f});
    ExpectNear(camera->_TestLookAtOffset, {-2.32f, -1.77f, 8.19f});
    // About half of the blend time; a linear blend would stand near 0.5 here.
    Frames(15);
    EXPECT_GT(camera->Scale, 0.5f) << "default easing starts fast";
    EXPECT_LT(camera->Scale, 1.0f);
    Frames(20);
    EXPECT_EQ(camera->Scale, 1.0f);
    ExpectNear(camera->GetTransform().GetPosition(), Vector3(0, 0, 30) + Vector3(4.33f, -1.5f, -6.07f));
    const Vector3 forward = camera->GetTransform().GetRotation() * Vector3(0, 0, 1);
    // Both offsets start from the same target point, which cancels out. The view direction is
    // their difference, (-6.65, -0.27, 14.26) before normalising.
    const Vector3 wanted =
        engine::SafeNormalize(Vector3(-2.32f, -1.77f, 8.19f) - Vector3(4.33f, -1.5f, -6.07f));
    ExpectNear(forward, wanted);
}

TEST_F(CameraControlTest, TestOffsetsReplaceBothPresets) {
    AddAvatar({0, 0, 0});
    CameraControl* camera = AddCamera();
    camera->Init();
    camera->SwitchCamMode(CameraAnglePreset::Boss, 0.5f);
    EXPECT_EQ(camera->GetCameraAnglePreset(), CameraAnglePreset::Boss);
    camera->IsTest = true;
    // Written after the switch, which fills this field with the Boss offset. The Scale of 0.3 must
    // then have no effect.
    camera->_TestOffset = {1, 2, 3};
    camera->Scale = 0.3f;
    camera->ResetCamera();
    ExpectNear(camera->GetTransform().GetPosition(), {1, 2, 3});
    Frames(1);
    // placed after every frame since Init
    ExpectNear(camera->GetTransform().GetPosition(), {1, 2, 3});
}

TEST_F(CameraControlTest, HeldPointerRaisesTouchStartOncePerFrame) {
    struct Counter {
        int calls = 0;
        void OnTouch(const ObjectArray&) { ++calls; }
    } counter;
    EvtDispatcher::AddListener(Events::OnTouchStart, Callback(&counter, &Counter::OnTouch));
    // No Init is given: the touch event does not depend on the camera following anything.
    AddCamera();
    Frames(2);
    EXPECT_EQ(counter.calls, 0);
    engine::InputFeed::PointerDown({100, 100});
    Frames(3);
    EXPECT_EQ(counter.calls, 3);
    engine::InputFeed::PointerUp({100, 100});
    Frames(2);
    EXPECT_EQ(counter.calls, 3);
}

// The goal is target plus offset, (4, 2, 10). From the origin a smooth step reaches (2, 1, 5), and
// the next covers half of the rest to (3, 1.5, 7.5).
TEST_F(CameraControlTest, FollowClosesHalfTheGapPerPhysicsStepOrSnaps) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->GetTransform().SetPosition({4, 0, 8});
    const struct {
        bool smooth;
        Vector3 afterOne, afterTwo;
    } cases[] = {
        {true, {2, 1, 5}, {3, 1.5f, 7.5f}},
        {false, {4, 2, 10}, {4, 2, 10}},
    };
    for (const auto& c : cases) {
        engine::GameObject* follower = engine::GameObject::Create("Follower");
        auto* follow = follower->AddComponent<CameraFollow>();
        follow->player = &target->GetTransform();
        follow->offset = {0, 2, 2};
        follow->smooth = c.smooth;
        // The previous row's follower still exists; the newest one takes over the shared instance.
        EXPECT_EQ(CameraFollow::Inst.Get(), follow);
        ExpectNear(follow->GetOffset(), {0, 2, 2});
        follow->FixedUpdate();
        ExpectNear(follower->GetTransform().GetPosition(), c.afterOne);
        follow->FixedUpdate();
        ExpectNear(follower->GetTransform().GetPosition(), c.afterTwo);
    }
}

}  // namespace
}  // namespace game
