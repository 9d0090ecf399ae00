// A list of 2D triangles in screen pixels, filled by the UI and drawn by the renderer after the
// 3D scene. Plain data, so the UI builds it headless too.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Vertex2D {
    Vector2 position;  // pixels, origin bottom-left
    /// Texture coordinates (0-1, v = 0 at the texture's top row); for procedural shapes the
    /// vertex's offset from the shape's centre in pixels.
    Vector2 uv;
    Color color;
    /// Procedural shape parameters: x = kind (0 textured / solid, 1 rounded rectangle, 2 circle;
    /// the renderer marks untextured triangles 3, the colour alone, and triangles of a command's
    /// second texture 4, so a vertex must not be shared by commands of different textures),
    /// y = corner radius in pixels, z = softness in pixels, w = outline width in pixels.
    Vector4 shape{0.0f};
    /// Half size of the shape's rectangle in pixels (for rounded shapes).
    Vector2 halfSize{0.0f};
};

struct DrawCommand2D {
    uint32_t texture = 0;       // renderer texture id; 0 = white
    bool alphaTexture = false;  // texture holds coverage in its red channel (glyph atlases)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    Vector4 clipRect{0.0f};      // x, y, width, height in pixels, origin bottom-left
    uint32_t secondTexture = 0;  // set by the renderer when it merges: what kind 4 triangles sample
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine
