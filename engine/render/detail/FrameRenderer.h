// Internal: one frame from start to end, GL-free: reads the light, packs the bones, has the
// shadow map, the render-texture cameras, the screen cameras and the 2D overlays built and hands
// each to a device, counting what it hands over. The counts are the device's draw calls, so a
// null device reports the same figures as the GL one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/FrameBuilder.h"
#include "engine/render/detail/RenderDevice.h"

namespace engine::detail {

class FrameRenderer {
public:
    RenderStats Render(RenderDevice& device, int width, int height,
                       const std::vector<std::function<void(DrawList2D&)>>& overlays,
                       const std::string& screenshotPath);

private:
    void DrawCamera(RenderDevice& device, Camera& camera, bool toTexture, RenderStats& stats);
    void DrawOverlays(RenderDevice& device, int width, int height,
                      const std::vector<std::function<void(DrawList2D&)>>& overlays, RenderStats& stats);

    FrameBuilder m_Builder;
    PassLists m_Lists;  // reused pass after pass, to keep the memory
    DrawList2D m_Overlay;
};

}  // namespace engine::detail
