#include "engine/content/Resources.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/render/RenderedUiTest.h"

namespace engine::testing {
namespace {

class DemoPanelRenderTest : public RenderedUiTest {
protected:
    static std::array<Vector3, 4> Corners(GameObject* panel, const char* path) {
        return panel->GetTransform()
            .Find(path)
            ->GetGameObject()
            .GetComponent<RectTransform>()
            ->GetWorldCorners();
    }
    /// Mean colour of a band across the middle of a rectangle (left and right thirds, clear of text).
    static Vector3 SideColour(const Png& png, const std::array<Vector3, 4>& c) {
        Vector3 sum(0.0f);
        int n = 0;
        const int y = static_cast<int>((c[0].y + c[2].y) / 2);
        for (int x = static_cast<int>(c[0].x) + 30; x < static_cast<int>(c[0].x) + 60; ++x, ++n) {
            const uint8_t* p = png.At(x, y);
            sum += Vector3(p[0], p[1], p[2]);
        }
        return sum / static_cast<float>(n);
    }
    /// Dark glyph pixels on the light card.
    static int DarkPixels(const Png& png, const std::array<Vector3, 4>& c) {
        int dark = 0;
        for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y) {
            for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x) {
                const uint8_t* p = png.At(x, y);
                dark += p[0] < 110 && p[1] < 110 && p[2] < 130;
            }
        }
        return dark;
    }
};

TEST_F(DemoPanelRenderTest, DrawsTextAndGreysOutADisabledButton) {
    GameObject* tpl = Resources::Load("UIDemo/DemoPanel");
    ASSERT_NE(tpl, nullptr);
    GameObject* panel = Instantiate(*tpl);
    Frames(2);
    const Png before = Shoot("ui_demo_panel.png");
    ASSERT_EQ(before.w, kWidth);

    EXPECT_GT(DarkPixels(before, Corners(panel, "Card/Title")), 300) << "no text pixels in the title";

    const auto start = Corners(panel, "Card/Start");
    const Vector3 enabled = SideColour(before, start);
    EXPECT_GT(enabled.y, enabled.x + 40) << "button is not green";
    panel->GetTransform().Find("Card/Start")->GetGameObject().GetComponent<Button>()->SetInteractable(false);
    Frames(1);
    const Png after = Shoot("ui_demo_panel_disabled.png");
    const Vector3 disabled = SideColour(after, start);
    EXPECT_GT(glm::length(enabled - disabled), 40.0f) << "the disabled button looks the same";
    EXPECT_LT(disabled.y, enabled.y - 30.0f) << "the disabled tint did not dim the button";
}

// The atlas's pages have no copy in the renderer: a new device (a lost context on a phone, the
// null device of a report and back) gets them from the atlas, whole, with the glyphs added meanwhile.
TEST_F(DemoPanelRenderTest, TextComesBackOnANewDevice) {
    GameObject* tpl = Resources::Load("UIDemo/DemoPanel");
    ASSERT_NE(tpl, nullptr);
    GameObject* panel = Instantiate(*tpl);
    Frames(2);
    const auto title = Corners(panel, "Card/Title");
    const int first = DarkPixels(Shoot("ui_demo_panel_first_device.png"), title);
    ASSERT_GT(first, 300);

    Renderer::Shutdown();
    ASSERT_TRUE(Renderer::InitializeNull());
    Renderer::RenderFrame(kWidth, kHeight);
    Renderer::Shutdown();
    ASSERT_TRUE(Renderer::Initialize());
    const int again = DarkPixels(Shoot("ui_demo_panel_new_device.png"), title);
    EXPECT_GT(again, first * 9 / 10) << "the title's glyphs are blank on the new device";
    EXPECT_LT(again, first * 11 / 10);
}

}  // namespace
}  // namespace engine::testing
