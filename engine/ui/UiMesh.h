// The geometry a UI graphic emits in its rectangle's local space; the UI draw pass transforms it to
// screen pixels, batches it by texture and clips it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GlyphAtlas;

struct UiVertex {
    Vector2 position;  // local units
    Vector2 uv;
    Color color;
};

/// What a run of triangles samples: nothing (white), a renderer texture or a glyph atlas page.
struct UiTexture {
    uint32_t id = 0;
    GlyphAtlas* atlas = nullptr;
    int page = 0;
    friend bool operator==(const UiTexture&, const UiTexture&) = default;
};

struct UiMesh {
    struct Run {
        UiTexture texture;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Run> runs;

    void Clear() {
        vertices.clear();
        indices.clear();
        runs.clear();
    }
    /// Starts (or continues) a run with the texture for the triangles added next.
    void UseTexture(const UiTexture& texture);
    uint32_t AddVertex(const Vector2& p, const Color& c, const Vector2& uv = {0, 0});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddQuad(const Vector2& min, const Vector2& max, const Vector4& uv, const Color& c);
};

}  // namespace engine
