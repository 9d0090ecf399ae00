// A glyph atlas: RGBA pages in CPU memory that glyphs are packed into on demand. Plain glyphs are
// white with coverage in alpha, colour emoji keep their colours. Whoever draws (the UI, 3D text)
// uploads the pages through SyncPage; the atlas itself knows no graphics backend. The pages here
// are the only copy: a new device gets them from SyncPage again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// Texture functions of the drawing side, so the atlas can be uploaded without knowing the backend.
struct TextureSink {
    /// Creates an RGBA8 texture of the size from tightly packed pixels; returns its id (0 = failure).
    std::function<uint32_t(int width, int height, const void* pixels)> create;
    /// Replaces a rectangle (x, y from the top-left) with tightly packed RGBA8 pixels.
    std::function<void(uint32_t id, int x, int y, int width, int height, const void* pixels)> update;
    /// Optional: changes when the drawing side's textures have come back blank (a new device), so
    /// every page is uploaded again whole.
    std::function<uint32_t()> generation;
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 8;

    struct Slot {
        int page = -1;
        int x = 0, y = 0;  // pixels from the page's top-left
    };

    /// Reserves a width × height rectangle (1 pixel padding kept around it); page −1 when full.
    Slot Allocate(int width, int height);
    /// Copies RGBA8 pixels (tightly packed, first row at the top) into a slot.
    void Write(const Slot& slot, int width, int height, const uint8_t* rgba);

    int GetPageCount() const { return static_cast<int>(m_Pages.size()); }
    /// The page's kPageSize × kPageSize RGBA8 pixels, first row at the top.
    const uint8_t* GetPixels(int page) const { return m_Pages[static_cast<size_t>(page)].pixels.get(); }
    /// Bumped whenever a page's pixels change.
    uint32_t GetVersion() const { return m_Version; }

    /// Creates or updates the page's texture through the sink (only the changed rows); returns its
    /// id. Ids are remembered, so every user of the atlas shares one texture per page.
    uint32_t SyncPage(int page, const TextureSink& sink);

private:
    struct FreePixels {
        void operator()(uint8_t* pixels) const;
    };
    struct Page {
        // calloc'd: a fresh page is blank without its 4 MB being written (the rows glyphs never
        // reach are not even made resident).
        std::unique_ptr<uint8_t[], FreePixels> pixels;
        int shelfX = 1, shelfY = 1, shelfHeight = 0;
        int dirtyMinY = 0, dirtyMaxY = 0;  // rows [min, max) changed since the last sync
        uint32_t texture = 0;
        uint32_t generation = 0;  // the sink's, when the texture last got these pixels
    };
    bool AddPage();

    std::vector<Page> m_Pages;
    uint32_t m_Version = 0;
};

}  // namespace engine
