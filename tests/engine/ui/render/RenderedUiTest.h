// A UI test with a real GL context at phone size: screenshots of the frame as pixels.
#pragma once

#include <stb_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {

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
    Vector3 Rgb(int x, int y) const {
        const uint8_t* p = At(x, y);
        return {p[0], p[1], p[2]};
    }
};

class RenderedUiTest : public UiTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    void SetUp() override {
        UiTest::SetUp();
        context = std::make_unique<OffscreenContext>(kWidth, kHeight);
        if (!context->IsValid())
            GTEST_SKIP() << "no GL context: " << context->GetError();
        if (!Renderer::Initialize())
            GTEST_SKIP() << "renderer did not initialise";
        InstallContent();
        RegisterRenderComponents();
        Screen::SetSize(kWidth, kHeight);
    }
    void TearDown() override {
        if (Renderer::IsInitialized())
            Renderer::Shutdown();
        context.reset();
        UiTest::TearDown();
    }
    /// Draws a frame and reads it back from a PNG named name in the build folder.
    Png Shoot(const std::string& name) {
        const std::string path = std::string(POLYPOD_BINARY_DIR) + "/" + name;
        std::filesystem::remove(path);
        Renderer::RequestScreenshot(path);
        Renderer::RenderFrame(kWidth, kHeight);
        Png png;
        EXPECT_TRUE(png.Load(path)) << path;
        return png;
    }

    std::unique_ptr<OffscreenContext> context;
};

}  // namespace engine::testing
