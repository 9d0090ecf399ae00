// The UI module's frame work: the live canvases in draw order, the layout pass, building the 2D
// draw list for the renderer's overlay, and textures for sprites and glyph atlases.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

class Canvas;
class Graphic;

class UiSystem {
public:
    /// Installs the frame hooks (layout and events in the Input phase), the renderer overlay pass
    /// and the renderer as texture sink; idempotent.
    static void Install();

    /// Active canvases, bottom first: by effective sorting order, then hierarchy order.
    static std::vector<Canvas*> GetCanvasesInDrawOrder();
    /// Fits root canvases to the screen and lays out every rectangle below them.
    static void Layout();
    /// Lays out, then appends every canvas's triangles (screen pixels, clipped) in draw order.
    static void BuildDrawList(DrawList2D& out);

    /// Calls fn for each active graphic drawn by the canvas itself (not by nested canvases), in
    /// draw order, with the clip rectangle in pixels (x, y, w, h) and whether one applies.
    static void ForEachGraphic(Canvas& canvas,
                               const std::function<void(Graphic&, const Vector4& clip, bool clipped)>& fn);

    /// Where glyph atlas pages go (the renderer by default); without one, sprites and glyphs draw
    /// untextured.
    static void SetTextureSink(TextureSink sink);
    /// The texture of an image file under the content root, loaded once; 0 when unavailable.
    static uint32_t LoadSpriteTexture(const std::string& path);

    // Canvas registry (Canvas calls these).
    static void AddCanvas(Canvas* canvas);
    static void RemoveCanvas(Canvas* canvas);
    static uint64_t NextSerial();
};

}  // namespace engine
