#include <stb_image.h>

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// A camera far from the main one films a glowing box into a render texture; a UI image shows it.
class RenderTexturePreviewTest : public UiTest {
protected:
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

    std::unique_ptr<OffscreenContext> context;
};

TEST_F(RenderTexturePreviewTest, AnImageShowsWhatItsCameraFilmsTheRightWayUp) {
    auto* mainCam = GameObject::Create("MainCamera")->AddComponent<Camera>();
    mainCam->GetTransform().SetPosition({0, 2, -5});

    // The box sits above the preview camera's line of sight: it must show in the top half.
    auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
    box->SetMaterial("Glow");
    box->GetTransform().SetPosition({0, 0.9f, -40});
    box->GetTransform().SetLocalScale(Vector3(1.6f));
    auto* preview = GameObject::Create("PreviewCamera")->AddComponent<Camera>();
    preview->GetTransform().SetPosition({0, 0, -44});
    preview->SetTargetTexture("TestPreview");
    preview->SetBackgroundColor({0, 0, 0, 0});
    EXPECT_EQ(Camera::GetMain(), mainCam) << "a camera filming into a texture became the main camera";

    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* image = MakeImage(canvas, "Preview", {0, 0}, 800);  // 400 px on a 540 px wide screen
    image->SetRenderTexture("TestPreview");
    Frames(2);

    const std::string path = std::string(POLYPOD_BINARY_DIR) + "/render_texture_preview.png";
    std::filesystem::remove(path);
    Renderer::RenderFrame(kWidth, kHeight);  // the texture holds the box from this frame on
    Renderer::RequestScreenshot(path);
    Renderer::RenderFrame(kWidth, kHeight);
    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr) << path;
    // Screen coordinates, origin bottom-left; the image spans x 70..470, y 280..680.
    auto at = [&](int x, int y) {
        return Vector3(png[((h - 1 - y) * w + x) * 4], png[((h - 1 - y) * w + x) * 4 + 1],
                       png[((h - 1 - y) * w + x) * 4 + 2]);
    };
    const Vector3 top = at(270, 480 + 78);
    const Vector3 bottom = at(270, 480 - 78);
    const Vector3 corner = at(90, 300);
    stbi_image_free(png);

    EXPECT_GT(top.x, 200) << "the box is not in the upper half of the preview";
    EXPECT_LT(top.z, 150) << "the upper half shows sky, not the yellow box";
    EXPECT_GT(bottom.z, top.z + 60) << "the lower half shows the box too (upside down?)";
    // The texture's cleared alpha lets the main camera's sky through around the model.
    EXPECT_GT(corner.z, 180) << "the preview's transparent background is not transparent";
    EXPECT_GT(corner.z, corner.x) << "the corner is not the sky";
}

}  // namespace
}  // namespace engine::testing
