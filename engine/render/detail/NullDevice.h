// Internal: the device that draws nothing. With it the frame renderer still builds and counts
// every frame, so headless runs report the draw calls, batches and triangles a window would.
#pragma once

#include "engine/render/detail/RenderDevice.h"

namespace engine::detail {

class NullDevice final : public RenderDevice {
public:
    bool Initialize() override { return true; }
    bool CanDrawShadows() const override { return true; }
    bool TimesPreparation() const override { return false; }  // nothing to set it beside
    void BeginFrame(int, int, const FrameLight&) override {}
    void UploadBones(std::span<const Vector4>) override {}
    void DrawShadowPass(const Matrix4x4&, const PassLists&) override {}
    void ClearScreen(int, int) override {}
    bool BindTarget(uint32_t) override { return true; }
    void BindScreen(int, int) override {}
    void DrawCamera(const Camera&, const PassLists&, bool) override {}
    void BeginOverlays(int, int) override {}
    void DrawOverlay(const DrawList2D&, const std::vector<DrawCommand2D>&) override {}
    void EndOverlays() override {}
    void EndFrame(int, int, const std::string& screenshotPath) override;
    void CreateTexture(uint32_t, int, int, TextureFormat, const void*) override {}
    void UpdateTexture(uint32_t, int, int, int, int, const void*) override {}
    void DestroyTexture(uint32_t) override {}
};

}  // namespace engine::detail
