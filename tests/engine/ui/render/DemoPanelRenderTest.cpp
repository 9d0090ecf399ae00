#include <stb_image.h>

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Objects.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    bool Load(const std::string& path) {
        int n = 0;
        stbi_uc* p = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!p)
            return false;
        rgba.assign(p, p + static_cast<size_t>(w) * h * 4);
        stbi_image_free(p);
        return true;
    }
    /// Pixel at screen coordinates (origin bottom-left).
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4]; }
};

class DemoPanelRenderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        context = std::make_unique<OffscreenContext>(kWidth, kHeight);
        if (!context->IsValid())
            GTEST_SKIP() << "no GL context: " << context->GetError();
        if (!Renderer::Initialize())
            GTEST_SKIP() << "renderer did not initialise";
        InstallContent();
        Screen::SetSize(kWidth, kHeight);
    }
    void TearDown() override {
        if (Renderer::IsInitialized())
            Renderer::Shutdown();
        context.reset();
        UiTest::TearDown();
    }
    Png Shoot(const std::string& name) {
        const std::string path = std::string(POLYPOD_BINARY_DIR) + "/" + name;
        std::filesystem::remove(path);
        Renderer::RequestScreenshot(path);
        Renderer::RenderFrame(kWidth, kHeight);
        Png png;
        EXPECT_TRUE(png.Load(path)) << path;
        return png;
    }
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

    std::unique_ptr<OffscreenContext> context;
};

TEST_F(DemoPanelRenderTest, DrawsTextAndGreysOutADisabledButton) {
    GameObject* tpl = Resources::Load("UIDemo/DemoPanel");
    ASSERT_NE(tpl, nullptr);
    GameObject* panel = Instantiate(*tpl);
    Frames(2);
    const Png before = Shoot("ui_demo_panel.png");
    ASSERT_EQ(before.w, kWidth);

    // Title: dark glyph pixels on the light card.
    const auto title = Corners(panel, "Card/Title");
    int dark = 0;
    for (int y = static_cast<int>(title[0].y); y < static_cast<int>(title[2].y); ++y) {
        for (int x = static_cast<int>(title[0].x); x < static_cast<int>(title[2].x); ++x) {
            const uint8_t* p = before.At(x, y);
            dark += p[0] < 110 && p[1] < 110 && p[2] < 130;
        }
    }
    EXPECT_GT(dark, 300) << "no text pixels in the title";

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

}  // namespace
}  // namespace engine::testing
