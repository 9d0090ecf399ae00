/*
 * Checks how a camera maps points between world, viewport and screen in both projections, how its
 * field of view adapts to narrow screens, and which camera counts as the main one. The fixture
 * sets the screen to 540 by 960 before each test, so the expected pixels, such as the centre at
 * 270, 480, follow from that size. The round-trip and fitting tests send a point one way and then
 * measure how far it lies from the ray cast back through the same spot.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

class CameraTest : public testing::EngineTest {
protected:
    // Setting the size here, once per test, keeps the test that resizes the screen from changing
    // the expected pixels of those run after it.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(540, 960);
    }
    Camera* MakeCamera(const char* name, bool orthographic) {
        auto* go = GameObject::Create(name);
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(orthographic);
        return cam;
    }
};

// Subtracts the part of d that runs along the ray and measures the rest, which is the distance
// only while direction has unit length. The ray is treated as an endless line, so a point behind
// its origin is not told apart. With the origin at zero, direction (0,0,1) and p (3,4,10), the dot
// product is 10, the rest is (3,4,0) and the result is 5.
float DistanceToRay(const Ray& ray, const Vector3& p) {
    Vector3 d = p - ray.origin;
    return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

TEST_F(CameraTest, PointsAppearWhereTheLeftHandedWorldPutsThem) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera("Cam", ortho);
        struct Case {
            Vector3 world;
            int side;  // -1 left/below of centre, 0 on it, +1 right/above
            int up;
        } cases[] = {{{0, 0, 10}, 0, 0}, {{2, 0, 10}, 1, 0}, {{0, 2, 10}, 0, 1}, {{-2, -1, 10}, -1, -1}};
        for (const auto& c : cases) {
            Vector3 s = cam->WorldToScreenPoint(c.world);
            SCOPED_TRACE(::testing::Message()
                         << "ortho " << ortho << " point " << c.world.x << "," << c.world.y);
            // Screen z is the distance in front of the camera in world units, 10 for these points,
            // and not a depth squeezed into 0 to 1.
            EXPECT_NEAR(s.z, 10.0f, 1e-3f);
            if (c.side == 0) {
                EXPECT_NEAR(s.x, 270.0f, 1e-2f);
            } else {
                // Only the side is compared, because the exact pixel differs between the two
                // projections.
                EXPECT_EQ(s.x > 270.0f, c.side > 0);
            }
            if (c.up == 0) {
                EXPECT_NEAR(s.y, 480.0f, 1e-2f);
            } else {
                EXPECT_EQ(s.y > 480.0f, c.up > 0);
            }
        }
        EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
        // Removed before the next turn makes another camera with the same name.
        DestroyImmediate(&cam->GetGameObject());
    }
}

TEST_F(CameraTest, ScreenAndWorldRoundTripThroughAMovedCamera) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera("Cam", ortho);
        cam->SetFieldOfView(50);
        cam->GetTransform().SetPosition({1, 5, -10});
        cam->GetTransform().LookAt(Vector3(0, 0, 2));
        // The look-at target sits at the centre of the screen.
        Vector3 centre = cam->WorldToScreenPoint({0, 0, 2});
        EXPECT_NEAR(centre.x, 270.0f, 0.05f);
        EXPECT_NEAR(centre.y, 480.0f, 0.05f);
        // The third number is a depth, from which ScreenToWorldPoint picks one point among those
        // the pixel covers.
        for (Vector3 screen :
             {Vector3(10, 20, 3), Vector3(500, 900, 12), Vector3(270, 480, 0.5f), Vector3(333, 55, 40)}) {
            SCOPED_TRACE(::testing::Message()
                         << "ortho " << ortho << " screen " << screen.x << "," << screen.y);
            Vector3 world = cam->ScreenToWorldPoint(screen);
            Vector3 back = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, screen.x, 0.05f);
            EXPECT_NEAR(back.y, screen.y, 0.05f);
            EXPECT_NEAR(back.z, screen.z, 1e-3f);
            Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
            // DistanceToRay would accept a ray pointing backwards, so the direction is checked
            // against forward separately.
            EXPECT_GT(glm::dot(ray.direction, cam->GetTransform().GetForward()), 0.0f);
            EXPECT_LT(DistanceToRay(ray, world), 1e-3f);
        }
        DestroyImmediate(&cam->GetGameObject());
    }
}

TEST_F(CameraTest, AFittedFieldOfViewKeepsTheTrackWidthOnNarrowShapes) {
    Camera* cam = MakeCamera("Cam", false);
    cam->SetFieldOfView(60.0f);
    cam->SetFitAspect(540.0f / 960.0f);
    // At depth 12 a 60 degree view is about 6.93 high from centre to top and, at 9:16, 3.90 from
    // centre to side, so the edge at 3.5 lands near 0.95 across.
    const Vector3 trackEdge{3.5f, 0.0f, 12.0f};
    const float atReference = cam->WorldToViewportPoint(trackEdge).x;
    ASSERT_LT(atReference, 1.0f) << "the edge is in view at 9:16";
    // The first three shapes are narrower than the fitted 0.5625 (540 by 1170 is 0.46, needing
    // about 70 degrees), while 768 by 1024 is 0.75 and leaves the angle alone.
    struct Case {
        int w, h;
        bool widened;
    } cases[] = {{540, 1170, true}, {540, 1200, true}, {600, 1280, true}, {768, 1024, false}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        if (c.widened) {
            EXPECT_GT(cam->GetEffectiveFieldOfView(), 60.0f);
            EXPECT_NEAR(cam->WorldToViewportPoint(trackEdge).x, atReference, 1e-4f) << "same place across";
            // The edge lies at the camera's own height, hence 0.5 up the viewport.
            const Ray ray = cam->ViewportPointToRay({atReference, 0.5f});
            EXPECT_LT(DistanceToRay(ray, trackEdge), 1e-3f) << "picking agrees with drawing";
        } else {
            EXPECT_FLOAT_EQ(cam->GetEffectiveFieldOfView(), 60.0f) << "a wider screen keeps its height";
            EXPECT_LT(cam->WorldToViewportPoint(trackEdge).x, atReference);
        }
    }
}

TEST_F(CameraTest, MainCameraPrefersTheNamedOneThenTheFirst) {
    EXPECT_EQ(Camera::GetMain(), nullptr);
    Camera* first = MakeCamera("Overlay", false);
    EXPECT_EQ(Camera::GetMain(), first);
    Camera* named = MakeCamera("MainCamera", false);
    EXPECT_EQ(Camera::GetMain(), named);
    // A disabled camera is passed over even when it has the preferred name.
    named->SetEnabled(false);
    EXPECT_EQ(Camera::GetMain(), first);
    named->SetEnabled(true);
    // The camera made first gets the higher depth, so creation order alone would give the wrong
    // result below.
    first->SetDepth(5);
    auto all = Camera::GetAllCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], named) << "lower depth draws first";
}

}  // namespace
}  // namespace engine
