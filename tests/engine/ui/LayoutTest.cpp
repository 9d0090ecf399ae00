#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchorsPlaceRectanglesAtTwoScreenSizes) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        // expected lower-left and upper-right corners in canvas units (W x H = the canvas size)
        Vector4 (*expect)(float W, float H);
    } cases[] = {
        {"stretch",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         [](float W, float H) { return Vector4(0, 0, W, H); }},
        {"stretch inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -60},
         [](float W, float H) { return Vector4(20, 30, W - 20, H - 30); }},
        {"top-left point",
         {0, 1},
         {0, 1},
         {0, 1},
         {40, -60},
         {200, 100},
         [](float, float H) { return Vector4(40, H - 160, 240, H - 60); }},
        {"centre point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {300, 300},
         [](float W, float H) { return Vector4(W / 2 - 140, H / 2 - 130, W / 2 + 160, H / 2 + 170); }},
        {"bottom bar",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {0, 150},
         [](float W, float) { return Vector4(0, 0, W, 150); }},
    };
    struct ScreenCase {
        int width, height;
        float scale, canvasW, canvasH;  // matching width against 1080 x 1920
    } screens[] = {{1080, 1920, 1.0f, 1080, 1920}, {540, 1200, 0.5f, 1080, 2400}};

    for (const ScreenCase& s : screens) {
        Screen::SetSize(s.width, s.height);
        GameObject* canvas = MakeCanvas("Canvas", 0);
        for (const Case& c : cases) {
            RectTransform* rt =
                MakeRect(canvas, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
            UiSystem::Layout();
            const auto corners = rt->GetWorldCorners();
            const Vector4 e = c.expect(s.canvasW, s.canvasH) * s.scale;
            EXPECT_NEAR(corners[0].x, e.x, 0.01f) << c.name << " @" << s.width;
            EXPECT_NEAR(corners[0].y, e.y, 0.01f) << c.name << " @" << s.width;
            EXPECT_NEAR(corners[2].x, e.z, 0.01f) << c.name << " @" << s.width;
            EXPECT_NEAR(corners[2].y, e.w, 0.01f) << c.name << " @" << s.width;
        }
        DestroyImmediate(canvas);
    }
}

TEST_F(LayoutTest, ChildrenFollowAResizedScreenAndOffsetsRoundTrip) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    RectTransform* panel = MakeRect(canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
    RectTransform* corner =
        MakeRect(&panel->GetGameObject(), "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    Screen::SetSize(540, 960);  // half size: same layout at scale 0.5
    Frames(1);
    const auto c = corner->GetWorldCorners();
    EXPECT_NEAR(c[2].x, 540 - 25, 0.01f);
    EXPECT_NEAR(c[2].y, 960 - 25, 0.01f);

    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    EXPECT_NEAR(panel->GetOffsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(panel->GetOffsetMin().y, 20, 1e-4f);
    EXPECT_NEAR(panel->GetOffsetMax().x, -30, 1e-4f);
    EXPECT_NEAR(panel->GetOffsetMax().y, -40, 1e-4f);
    const UiRect r = panel->GetRect();
    EXPECT_NEAR(r.width, 1080 - 40, 1e-3f);
    EXPECT_NEAR(r.height, 1920 - 60, 1e-3f);
}

TEST_F(LayoutTest, ScalerMatchesWidthOrHeight) {
    CanvasScaler scaler;
    struct Case {
        float w, h, match, expect;
    } cases[] = {
        {1080, 1920, 0, 1}, {540, 960, 0, 0.5f}, {1080, 2400, 1, 1.25f}, {2160, 1920, 0.5f, std::sqrt(2.0f)}};
    for (const Case& c : cases) {
        scaler.MatchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.w, c.h), c.expect, 1e-4f) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace engine::testing
