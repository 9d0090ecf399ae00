// What a shell asks of a renderer; the binary fills it in, so the shells do not depend on a
// particular renderer. The window shell draws through it; the headless shell, given one, has
// every frame built and counted by a device that draws nothing.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// What one frame cost the renderer.
struct FrameCounts {
    int drawCalls = 0;
    int batches = 0;
    long long triangles = 0;
};

struct RenderHooks {
    /// Called once the GL context is current; false means nothing will be drawn.
    std::function<bool()> Initialize;
    /// Draws one frame into the default framebuffer (drawable size in pixels).
    std::function<void(int width, int height)> DrawFrame;
    /// Draw calls of the last drawn frame.
    std::function<int()> GetDrawCalls;
    /// Draw calls, batches and triangles of the last drawn frame.
    std::function<FrameCounts()> GetCounts;
    /// Writes a PNG of the next drawn frame.
    std::function<void(const std::string& file)> Screenshot;
    /// Frees GPU objects; called while the context is still current.
    std::function<void()> Shutdown;
};

}  // namespace engine
