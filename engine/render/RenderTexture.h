// RenderTexture: named off-screen colour targets. A camera whose TargetTexture names one draws
// into it instead of the screen, and a UI Image whose RenderTexture names it shows it: the way a
// 3D preview (a skin on a turntable) appears inside a panel.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class RenderTexture {
public:
    /// Every target is this many pixels square.
    static constexpr int kSize = 512;

    /// The texture id (the Renderer's texture ids) of the named target, made on first use; 0 for
    /// an empty name or while no renderer can make textures.
    static uint32_t GetTextureId(const std::string& name);
};

}  // namespace engine
