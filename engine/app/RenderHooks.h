// What the windowed shell asks of a renderer; the binary fills it in (the headless shell draws
// nothing), so the shell does not depend on a particular renderer.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct RenderHooks {
    /// Called once the GL context is current; false means nothing will be drawn.
    std::function<bool()> Initialize;
    /// Draws one frame into the default framebuffer (drawable size in pixels).
    std::function<void(int width, int height)> DrawFrame;
    /// Draw calls of the last drawn frame.
    std::function<int()> GetDrawCalls;
    /// Writes a PNG of the next drawn frame.
    std::function<void(const std::string& file)> Screenshot;
    /// Frees GPU objects; called while the context is still current.
    std::function<void()> Shutdown;
};

}  // namespace engine
