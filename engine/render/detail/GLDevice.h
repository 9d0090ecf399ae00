// Internal: the GL device (GL 3.3 core, GLES 3.0, WebGL 2). GL types stay in the .cpp.
#pragma once

#include <memory>

#include "engine/render/detail/RenderDevice.h"

namespace engine::detail {

// Carries out the renderer's device calls on OpenGL and keeps its GL state behind a pointer to
// Impl, so this header needs no GL header. Texture calls name a texture by the renderer's id,
// which Impl maps to a GL name. Destroying a texture also removes the framebuffer made for drawing
// into it, if there is one.
class GLDevice final : public RenderDevice {
public:
    GLDevice();
    ~GLDevice() override;

    bool Initialize() override;
    bool CanDrawShadows() const override;
    bool TimesPreparation() const override { return true; }
    void BeginFrame(int width, int height, const FrameLight& light) override;
    void UploadBones(std::span<const Vector4> boneData) override;
    void DrawShadowPass(const Matrix4x4& lightViewProj, const PassLists& lists) override;
    void ClearScreen(int width, int height) override;
    bool BindTarget(uint32_t textureId) override;
    void BindScreen(int width, int height) override;
    void DrawCamera(const Camera& camera, const PassLists& lists, bool toTexture) override;
    void BeginOverlays(int width, int height) override;
    void DrawOverlay(const DrawList2D& list, const std::vector<DrawCommand2D>& merged) override;
    void EndOverlays() override;
    void EndFrame(int width, int height, const std::string& screenshotPath) override;

    void CreateTexture(uint32_t id, int width, int height, TextureFormat format, const void* pixels) override;
    void UpdateTexture(uint32_t id, int x, int y, int width, int height, const void* pixels) override;
    void DestroyTexture(uint32_t id) override;

private:
    struct Impl;
    // Impl is incomplete here, so the destructor must be defined in a .cpp that includes its full
    // definition.
    std::unique_ptr<Impl> m;
};

}  // namespace engine::detail
