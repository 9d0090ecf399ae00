/*
 * Packs glyph bitmaps into square RGBA pages kept in CPU memory and sends changed rows to
 * textures. Allocate reserves a slot, Write fills it and widens the page's dirty range, and
 * SyncPage later passes that range to the caller's sink. Because the pixels are kept, a page can
 * be sent whole again when the sink's generation changes.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

void GlyphAtlas::FreePixels::operator()(uint8_t* pixels) const {
    std::free(pixels);
}

bool GlyphAtlas::AddPage() {
    if (static_cast<int>(m_Pages.size()) >= kMaxPages)
        return false;
    Page page;
    // Zeroed memory starts the page transparent; it must come from calloc because FreePixels
    // releases it with free.
    page.pixels.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(kPageSize) * kPageSize, 4)));
    if (!page.pixels)
        return false;
    page.dirtyMinY = 0;
    page.dirtyMaxY = kPageSize;
    m_Pages.push_back(std::move(page));
    return true;
}

GlyphAtlas::Slot GlyphAtlas::Allocate(int width, int height) {
    // One spare pixel to the right and below separates neighbours: a 20 × 30 bitmap takes 21 × 31.
    const int w = width + 1, h = height + 1;
    if (w + 1 > kPageSize || h + 1 > kPageSize)
        return {};
    if (m_Pages.empty() && !AddPage())
        return {};
    for (;;) {
        // Only the newest page is tried, so room left on earlier pages stays unused.
        Page& page = m_Pages.back();
        if (page.shelfX + w > kPageSize) {  // next shelf
            page.shelfY += page.shelfHeight;
            page.shelfX = 1;
            page.shelfHeight = 0;
        }
        if (page.shelfY + h <= kPageSize) {
            Slot slot{static_cast<int>(m_Pages.size()) - 1, page.shelfX, page.shelfY};
            page.shelfX += w;
            page.shelfHeight = std::max(page.shelfHeight, h);
            return slot;
        }
        if (!AddPage())
            return {};
    }
}

void GlyphAtlas::Write(const Slot& slot, int width, int height, const uint8_t* rgba) {
    if (slot.page < 0 || width <= 0 || height <= 0)
        return;
    Page& page = m_Pages[static_cast<size_t>(slot.page)];
    for (int row = 0; row < height; ++row) {
        std::memcpy(&page.pixels[(static_cast<size_t>(slot.y + row) * kPageSize + slot.x) * 4],
                    rgba + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    }
    if (page.dirtyMaxY <= page.dirtyMinY) {
        page.dirtyMinY = slot.y;
        page.dirtyMaxY = slot.y + height;
    } else {
        // One range covers all pending writes: rows 10-42 and then 100-120 give 10-120.
        page.dirtyMinY = std::min(page.dirtyMinY, slot.y);
        page.dirtyMaxY = std::max(page.dirtyMaxY, slot.y + height);
    }
    ++m_Version;
}

uint32_t GlyphAtlas::SyncPage(int page, const TextureSink& sink) {
    if (page < 0 || page >= GetPageCount())
        return 0;
    Page& p = m_Pages[static_cast<size_t>(page)];
    const uint32_t generation = sink.generation ? sink.generation() : 0;
    // Must come before the upload test below: marking every row dirty sends the whole page through
    // update.
    if (p.texture != 0 && p.generation != generation) {
        p.dirtyMinY = 0;  // blank on the new device
        p.dirtyMaxY = kPageSize;
    }
    p.generation = generation;
    // create receives the whole page, so no dirty rows remain; if it returns 0, the next call
    // tries again.
    if (p.texture == 0) {
        if (sink.create)
            p.texture = sink.create(kPageSize, kPageSize, p.pixels.get());
        p.dirtyMinY = p.dirtyMaxY = 0;
    } else if (p.dirtyMaxY > p.dirtyMinY) {
        if (sink.update) {
            sink.update(p.texture, 0, p.dirtyMinY, kPageSize, p.dirtyMaxY - p.dirtyMinY,
                        &p.pixels[static_cast<size_t>(p.dirtyMinY) * kPageSize * 4]);
        }
        p.dirtyMinY = p.dirtyMaxY = 0;
    }
    return p.texture;
}

}  // namespace engine
