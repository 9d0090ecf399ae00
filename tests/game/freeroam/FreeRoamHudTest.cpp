// The arena's own HUD in the shipped scene: the edge arrow toward the nearest zone the monster can
// open now (hidden when none can be, or when that zone is already in view), the diamonds counter,
// and the camera held back from the walls.
#include <cmath>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/freeroam/FreeRoamHud.h"
#include "game/freeroam/Unlock.h"
#include "game/runner/CameraFollow.h"
#include "tests/game/freeroam/FreeRoamTest.h"

namespace game::testing {
namespace {

using engine::Vector3;

class FreeRoamHudTest : public FreeRoamTest {
protected:
    void SetUp() override {
        FreeRoamTest::SetUp();
        LoadData();
    }
    static FreeRoamHud* Hud() { return engine::FindObjectOfType<FreeRoamHud>(); }
};

TEST_F(FreeRoamHudTest, TheArrowPointsToTheNearestZoneThatCanBeOpenedNow) {
    // Zones: A (-12, 10) takes 60, B (12, 10) 150, C (0, -16) 400, the power zone D (18, -6) 8.
    struct Case {
        Vector3 at;
        float money;
        int power;
        const char* target;  // "" : no arrow
        const char* label;
        int side;  // -1 arrow on the left half of the screen, 1 the right
    } cases[] = {
        {{0, 0, -4}, 100, 0, "UnlockA", "\U0001FA99 60", -1},  // A is nearest and the only one
        {{0, 0, -4}, 200, 0, "UnlockA", "\U0001FA99 60", -1},  // A and B: A is nearer
        {{-12, 0, 6}, 100, 0, "", "", 0},                      // A itself is in view
        {{0, 0, 0}, 10, 0, "", "", 0},                         // nothing can be opened
        {{-12, 0, 10}, 10, 8, "UnlockD", "\u26A1 8", 1},       // only the power zone, far right
    };
    for (const Case& c : cases) {
        FreePlayer* p = LoadArena(false);
        ASSERT_NE(p, nullptr);
        FreeRoamHud* hud = Hud();
        ASSERT_NE(hud, nullptr);
        SetMoney(c.money);
        p->Power = c.power;
        MoveTo(*p, c.at.x, c.at.z);
        Frames(40);  // the camera settles over the monster
        const std::string want = c.target;
        Unlock* target = hud->GetArrowTarget();
        EXPECT_EQ(target != nullptr ? target->Name : "", want)
            << c.at.x << "," << c.at.z << " money " << c.money;
        EXPECT_EQ(hud->Arrow->GetGameObject().IsActiveSelf(), !want.empty());
        if (want.empty())
            continue;
        EXPECT_EQ(hud->ArrowLabel->GetText(), c.label);
        const float x = hud->Arrow->GetAnchoredPosition().x;
        const float width = hud->GetComponent<engine::RectTransform>()->GetRect().GetSize().x;
        EXPECT_EQ(x < width * 0.5f ? -1 : 1, c.side) << want;
        // The point turns toward the zone: leftward when it is on the left, rightward on the right.
        const float angle = hud->ArrowPoint->GetLocalEulerAngles().z;
        const bool pointsLeft = angle > 90.0f && angle < 270.0f;
        EXPECT_EQ(pointsLeft, c.side < 0) << want << " at " << angle;
    }
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(FreeRoamHudTest, TheDiamondCounterCountsThePickUpsOfTheVisit) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    FreeRoamHud* hud = Hud();
    ASSERT_NE(hud, nullptr);
    Frames(1);
    EXPECT_EQ(hud->DiamondsNum->GetText(), "0");
    p->PutOutMeat({3.0f, 0.0f, 0.0f});
    p->PutOutMeat({3.0f, 0.0f, 1.0f});
    Frames(70);  // landed
    MoveTo(*p, 3.0f, 0.5f);
    Frames(3);
    EXPECT_EQ(p->DiamondsPicked, 2);
    EXPECT_EQ(hud->DiamondsNum->GetText(), "2");
}

TEST_F(FreeRoamHudTest, TheCameraStopsFollowingShortOfTheWalls) {
    FreePlayer* p = LoadArena(false);
    ASSERT_NE(p, nullptr);
    CameraFollow* camera = CameraFollow::Inst.Get();
    ASSERT_NE(camera, nullptr);
    const Vector3 offset = camera->GetOffset();
    struct Case {
        float x, z;
        Vector3 followed;  // the point the camera keeps its offset from
    } cases[] = {
        {0, 0, {0, 0, 0}},
        {28, 28, {24, 0, 24}},
        {-29, -29, {-24, 0, -24}},
    };
    for (const Case& c : cases) {
        MoveTo(*p, c.x, c.z);
        Frames(40);
        const Vector3 cam = camera->GetTransform().GetPosition();
        EXPECT_NEAR(cam.x, c.followed.x + offset.x, 0.01f) << c.x;
        EXPECT_NEAR(cam.z, c.followed.z + offset.z, 0.01f) << c.z;
    }
}

}  // namespace
}  // namespace game::testing
