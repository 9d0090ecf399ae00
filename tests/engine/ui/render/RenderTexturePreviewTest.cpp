#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/ui/render/RenderedUiTest.h"

namespace engine::testing {
namespace {

// A camera far from the main one films a glowing box into a render texture; a UI image shows it.
using RenderTexturePreviewTest = RenderedUiTest;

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

    const Png png = Shoot("render_texture_preview.png");
    ASSERT_EQ(png.w, kWidth);
    // Screen coordinates, origin bottom-left; the image spans x 70..470, y 280..680.
    const Vector3 top = png.Rgb(270, 480 + 78);
    const Vector3 bottom = png.Rgb(270, 480 - 78);
    const Vector3 corner = png.Rgb(90, 300);

    EXPECT_GT(top.x, 200) << "the box is not in the upper half of the preview";
    EXPECT_LT(top.z, 150) << "the upper half shows sky, not the yellow box";
    EXPECT_GT(bottom.z, top.z + 60) << "the lower half shows the box too (upside down?)";
    // The texture's cleared alpha lets the main camera's sky through around the model.
    EXPECT_GT(corner.z, 180) << "the preview's transparent background is not transparent";
    EXPECT_GT(corner.z, corner.x) << "the corner is not the sky";
}

}  // namespace
}  // namespace engine::testing
