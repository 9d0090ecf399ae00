#include "engine/text/detail/FontFace.h"

#include FT_SIZES_H

#include <cmath>
#include <cstdlib>

namespace engine::detail {
namespace {

FT_Library Library() {
    // One FreeType library for the process; faces outlive every engine reset, so it is never freed.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            lib = nullptr;
        return lib;
    }();
    return library;
}

}  // namespace

FontFace::~FontFace() {
    if (m_Face != nullptr)
        FT_Done_Face(m_Face);
}

bool FontFace::Open(const std::string& file, int faceIndex) {
    FT_Library lib = Library();
    if (lib == nullptr)
        return false;
    return FT_New_Face(lib, file.c_str(), faceIndex, &m_Face) == 0;
}

float FontFace::SetPixelSize(int pixelSize) {
    if (pixelSize == m_CurrentSize)
        return m_Scale;
    m_CurrentSize = pixelSize;
    if (auto it = m_Sizes.find(pixelSize); it != m_Sizes.end() && FT_Activate_Size(it->second.size) == 0) {
        m_Scale = it->second.scale;
        return m_Scale;
    }
    const bool kept = ActivateNewSize(pixelSize);
    m_Scale = Prepare(pixelSize);
    if (kept)
        m_Sizes[pixelSize].scale = m_Scale;
    return m_Scale;
}

bool FontFace::ActivateNewSize(int pixelSize) {
    if (m_Sizes.size() >= kMaxSizes) {
        // Sizes that come and go (a text scaled over time) keep no more than this many alive.
        for (auto& [size, kept] : m_Sizes) {
            if (kept.size != m_Face->size)
                FT_Done_Size(kept.size);
        }
        std::erase_if(m_Sizes, [this](const auto& entry) { return entry.second.size != m_Face->size; });
    }
    FT_Size size = nullptr;
    if (FT_New_Size(m_Face, &size) == 0 && FT_Activate_Size(size) == 0) {
        m_Sizes[pixelSize] = {size, 1.0f};
        return true;
    }
    if (size != nullptr)
        FT_Done_Size(size);
    // The active object is set to this size instead, and no longer holds the one it was kept for.
    std::erase_if(m_Sizes, [this](const auto& entry) { return entry.second.size == m_Face->size; });
    return false;
}

float FontFace::Prepare(int pixelSize) {
    if (FT_IS_SCALABLE(m_Face)) {
        FT_Set_Pixel_Sizes(m_Face, 0, static_cast<FT_UInt>(pixelSize));
        return 1.0f;
    }
    // Bitmap-only (colour emoji): pick the strike closest to the size and scale its bitmaps.
    int best = 0;
    for (int i = 0; i < m_Face->num_fixed_sizes; ++i) {
        if (std::abs(m_Face->available_sizes[i].height - pixelSize) <
            std::abs(m_Face->available_sizes[best].height - pixelSize)) {
            best = i;
        }
    }
    if (m_Face->num_fixed_sizes > 0) {
        FT_Select_Size(m_Face, best);
        const float ppem = static_cast<float>(m_Face->size->metrics.y_ppem);
        return ppem > 0 ? static_cast<float>(pixelSize) / ppem : 1.0f;
    }
    return m_Scale;
}

}  // namespace engine::detail
