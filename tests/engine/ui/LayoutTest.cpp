/*
 * Checks the arithmetic that turns anchors, pivots and offsets into screen corners, and the
 * components that adjust it for screen shape and safe area. A canvas has its own units: the scaler
 * picks a factor from the screen size, the rectangles are laid out in units, and world corners
 * come out in pixels after multiplying by that factor. Tests change the screen or its insets, run
 * a layout pass, then read the corners or the local scale. The two scaler tests call the factor
 * computation directly and need no canvas.
 */
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScaleToFit.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchorsPlaceRectanglesAtTwoScreenSizes) {
    struct Case {
        const char* name;
        // The size is added to the span between the anchors, and the position moves the pivot from
        // its anchor point. For the centre case the pivot lands on W / 2 + 10 with 150 on either
        // side, hence W / 2 - 140 to W / 2 + 160. For the inset case -40 is split evenly by the
        // central pivot, 20 off each side.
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
        // The second screen has factor 540 / 1080 = 0.5, so its height of 1200 pixels becomes 2400
        // units.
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
            // Expected values are in units and corners in pixels: the 150-unit bottom bar ends at
            // 75 pixels on the smaller screen.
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
    // The size delta of -100 leaves 50 units free on each side of the panel, 25 pixels at scale
    // 0.5. The corner piece is pinned to the panel's upper right and so shares that gap.
    EXPECT_NEAR(c[2].x, 540 - 25, 0.01f);
    EXPECT_NEAR(c[2].y, 960 - 25, 0.01f);

    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    EXPECT_NEAR(panel->GetOffsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(panel->GetOffsetMin().y, 20, 1e-4f);
    EXPECT_NEAR(panel->GetOffsetMax().x, -30, 1e-4f);
    EXPECT_NEAR(panel->GetOffsetMax().y, -40, 1e-4f);
    // The rectangle is measured in canvas units, untouched by the 0.5 scale: 1080 - 10 - 30 = 1040
    // wide and 1920 - 20 - 40 = 1860 high.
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

TEST_F(LayoutTest, ExpandKeepsTheWholeReferenceOnEveryShape) {
    CanvasScaler scaler;
    scaler.MatchMode = ScreenMatchMode::Expand;
    struct Case {
        float w, h;
    } cases[] = {{540, 960}, {540, 1170}, {540, 1200}, {600, 1280}, {768, 1024}, {1920, 1080}};
    for (const Case& c : cases) {
        // Expand has to take the smaller ratio. For 768 x 1024 these are 0.711 and 0.533, and
        // dividing by 0.533 gives a canvas of 1440 x 1920, which holds the whole reference.
        const float s = scaler.ComputeScaleFactor(c.w, c.h);
        EXPECT_GE(c.w / s, 1080 - 0.01f) << c.w << "x" << c.h;
        EXPECT_GE(c.h / s, 1920 - 0.01f) << c.w << "x" << c.h;
        // Without this check any factor that is too small would also pass the two bounds above.
        EXPECT_TRUE(std::abs(c.w / s - 1080) < 0.01f || std::abs(c.h / s - 1920) < 0.01f)
            << "one side matches";
    }
}

TEST_F(LayoutTest, SafeAreaInsetsBleedsAndShiftsByTheScreensInsets) {
    Screen::SetSize(540, 1170);  // canvas 1080 x 2340 at scale 0.5
    // The order is top, bottom, left, right, in screen pixels.
    Screen::SetSafeAreaInsets({44, 34, 10, 0});
    GameObject* canvas = MakeCanvas("Canvas", 0);
    canvas->GetComponent<CanvasScaler>()->MatchMode = ScreenMatchMode::Expand;
    RectTransform* safe = MakeRect(canvas, "Safe", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    safe->GetGameObject().AddComponent<SafeArea>();
    RectTransform* backdrop =
        MakeRect(&safe->GetGameObject(), "Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The backdrop is a child of the inset rectangle, so it must undo its parent's inset to reach
    // the screen edges again.
    backdrop->GetGameObject().AddComponent<SafeArea>()->Mode = SafeAreaMode::Bleed;
    RectTransform* corner = MakeRect(canvas, "Corner", {1, 0}, {1, 0}, {1, 0}, {-40, 36}, {100, 50});
    corner->GetGameObject().AddComponent<SafeArea>()->Mode = SafeAreaMode::Shift;
    UiSystem::Layout();
    UiSystem::Layout();  // a second pass must not shift again

    auto pixels = [](RectTransform* rt) {
        const auto c = rt->GetWorldCorners();
        return Vector4(c[0].x, c[0].y, c[2].x, c[2].y);
    };
    const Vector4 inset = pixels(safe);
    EXPECT_NEAR(inset.x, 10, 0.01f);
    EXPECT_NEAR(inset.y, 34, 0.01f);
    EXPECT_NEAR(inset.z, 540, 0.01f);
    EXPECT_NEAR(inset.w, 1170 - 44, 0.01f);
    const Vector4 bleed = pixels(backdrop);
    EXPECT_NEAR(bleed.x, 0, 0.01f);
    EXPECT_NEAR(bleed.y, 0, 0.01f);
    EXPECT_NEAR(bleed.w, 1170, 0.01f);
    const Vector4 shifted = pixels(corner);
    // The bottom inset of 34 pixels is 68 units at scale 0.5. Added to the laid-out 36 this gives
    // 104 units, or 52 pixels.
    EXPECT_NEAR(shifted.y, (36 + 68) * 0.5f, 0.01f) << "lifted by the home bar only";
    EXPECT_NEAR(shifted.z, 540 - 40 * 0.5f, 0.01f) << "no inset on the right edge";

    // Clearing the insets shows that the laid-out position is remembered and not overwritten: 36
    // units are 18 pixels again.
    Screen::SetSafeAreaInsets({});
    UiSystem::Layout();
    EXPECT_NEAR(pixels(corner).y, 18, 0.01f) << "back where it was laid out";
    EXPECT_NEAR(pixels(safe).w, 1170, 0.01f);
}

TEST_F(LayoutTest, ScaleToFitShrinksAPopupThatDoesNotFitAndNeverGrowsOne) {
    GameObject* canvas = MakeCanvas("Canvas", 0);  // 1080 x 1920 at scale 1
    RectTransform* popup =
        MakeRect(canvas, "Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1200});
    auto* fit = popup->GetGameObject().AddComponent<ScaleToFit>();
    // The margin counts on both sides, so the popup needs 980 x 1280 units. The first canvas has
    // room to spare, and the scale is capped at 1.
    fit->Margin = 40;
    UiSystem::Layout();
    EXPECT_FLOAT_EQ(popup->GetTransform().GetLocalScale().x, 1.0f);
    Screen::SetSize(1920, 1080);  // landscape, matching width: the canvas is 1080 x 607.5
    UiSystem::Layout();
    // Width still has room here, 1080 against 980, so height decides: 607.5 / 1280 is about 0.475,
    // applied to both axes.
    EXPECT_NEAR(popup->GetTransform().GetLocalScale().y, 607.5f / 1280.0f, 1e-4f);
    EXPECT_NEAR(popup->GetTransform().GetLocalScale().x, popup->GetTransform().GetLocalScale().y, 1e-6f);

    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaInsets({400, 100, 0, 0});
    fit->KeepInSafeArea = true;
    UiSystem::Layout();
    // A centred popup loses the larger inset at both ends: 1920 - 2 * 400 = 1120, and 1120 / 1280
    // = 0.875. Subtracting 400 + 100 instead would leave 1420, and the popup would not shrink.
    EXPECT_NEAR(popup->GetTransform().GetLocalScale().y, (1920.0f - 800.0f) / 1280.0f, 1e-4f)
        << "the larger inset on both sides";
    // Insets are set through static calls on Screen, not on the canvas, so destroying objects
    // would not undo them.
    Screen::SetSafeAreaInsets({});
}

}  // namespace
}  // namespace engine::testing
