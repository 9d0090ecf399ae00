// The OpenGL side of the renderer. Only the facade uses it; GL types stay in the .cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"

namespace engine::detail {

class GLBackend {
public:
    GLBackend();
    ~GLBackend();

    /// Builds programs and buffers in the current context; false (logged) when it cannot.
    bool Initialize();
    /// Draws a frame; returns what it cost.
    RenderStats Render(int width, int height, const std::vector<std::function<void(DrawList2D&)>>& overlays,
                       const std::string& screenshotPath);

    /// Renderer ids map to GL textures here.
    void CreateTexture(uint32_t id, int width, int height, TextureFormat format, const void* pixels);
    void UpdateTexture(uint32_t id, int x, int y, int width, int height, const void* pixels);
    void DestroyTexture(uint32_t id);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace engine::detail
