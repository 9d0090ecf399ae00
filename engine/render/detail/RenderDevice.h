// Internal: what executes a built frame. The frame renderer decides what is drawn and in which
// order and counts it; a device only carries it out: the GL device (GL 3.3, GLES 3, WebGL 2) or
// the null device, which draws nothing, so headless runs count the same frames.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/FrameData.h"

namespace engine {
class Camera;
}

namespace engine::detail {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// Builds what the device needs in the current context; false (logged) when it cannot.
    virtual bool Initialize() = 0;
    virtual bool CanDrawShadows() const = 0;
    /// Whether the frame renderer measures its own CPU time beside this device's work
    /// (RenderStats::prepareMilliseconds). Each reading of the thread's clock is a system call.
    virtual bool TimesPreparation() const = 0;

    virtual void BeginFrame(int width, int height, const FrameLight& light) = 0;
    /// The tubes' bone frames, three texels a frame.
    virtual void UploadBones(std::span<const Vector4> boneData) = 0;
    /// Draws the shadow casters' opaque batches into the shadow map.
    virtual void DrawShadowPass(const Matrix4x4& lightViewProj, const PassLists& lists) = 0;
    /// No camera at all: the screen is cleared.
    virtual void ClearScreen(int width, int height) = 0;
    /// Draws into a render texture from now on; false when it cannot (the camera is skipped).
    virtual bool BindTarget(uint32_t textureId) = 0;
    virtual void BindScreen(int width, int height) = 0;
    /// Clears the camera's rectangle as it asks, then draws its opaque batches and its
    /// transparent items in order.
    virtual void DrawCamera(const Camera& camera, const PassLists& lists, bool toTexture) = 0;
    virtual void BeginOverlays(int width, int height) = 0;
    /// One 2D list with its merged commands, each one draw.
    virtual void DrawOverlay(const DrawList2D& list, const std::vector<DrawCommand2D>& merged) = 0;
    virtual void EndOverlays() = 0;
    /// Finishes the frame, writing a screenshot when a path is given.
    virtual void EndFrame(int width, int height, const std::string& screenshotPath) = 0;

    /// Renderer texture ids map to the device's textures here.
    virtual void CreateTexture(uint32_t id, int width, int height, TextureFormat format,
                               const void* pixels) = 0;
    virtual void UpdateTexture(uint32_t id, int x, int y, int width, int height, const void* pixels) = 0;
    virtual void DestroyTexture(uint32_t id) = 0;
};

}  // namespace engine::detail
