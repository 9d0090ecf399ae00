// A hidden window with a current OpenGL 3.3 core context, for render tests and benchmarks
// (works under Xvfb). The game window's context comes from the window shell instead.
#pragma once

#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
public:
    /// Tries to create a width × height hidden window and make its GL context current (GL 3.3
    /// core, or OpenGL ES 3.0 with gles, as phones have); IsValid() tells whether it worked and
    /// GetError() why not.
    OffscreenContext(int width, int height, bool gles = false);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool IsValid() const;
    const std::string& GetError() const;
    int GetWidth() const;
    int GetHeight() const;
    /// Presents the back buffer (not needed for screenshots, which read before presenting).
    void Swap();
    /// Returns once the GPU has done everything issued so far (benchmarks time the whole frame).
    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace engine
