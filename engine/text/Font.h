// A font: a chain of font faces (the first that has a codepoint draws it) rasterised on demand
// into one glyph atlas. Colour bitmap faces (emoji) are scaled to the requested size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

namespace detail {
class FontFace;
}

struct Glyph {
    bool visible = false;  // false for blanks and glyphs that did not fit the atlas
    bool color = false;    // a colour bitmap (emoji): drawn untinted
    int page = 0;
    Vector4 uv{0.0f};       // u0, v0 (top-left), u1, v1 (bottom-right), 0-1 on the page
    Vector2 bearing{0.0f};  // pixels from the pen position to the bitmap's top-left (y up)
    Vector2 size{0.0f};     // bitmap size in pixels
    float advance = 0.0f;   // pixels
};

struct FontMetrics {
    float ascender = 0;    // pixels above the baseline
    float descender = 0;   // pixels below the baseline (positive)
    float lineHeight = 0;  // baseline to baseline
};

class Font {
public:
    ~Font();
    /// A font over the face files in order (a ".ttc" face index may follow as "path#1"). Files that
    /// do not load are logged and skipped; nullptr when none loads.
    static std::shared_ptr<Font> Load(const std::vector<std::string>& files);

    /// The glyph of a codepoint at a pixel size, rasterised into the atlas on first use. A codepoint
    /// no face has draws the first face's missing-glyph box.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize, bool bold = false);
    /// The advance of a codepoint at a pixel size in pixels, the same as its glyph's, without
    /// rasterising it when it is not in the atlas yet (sizes only tried, as best fit does).
    float GetAdvance(char32_t codepoint, int pixelSize, bool bold = false);
    FontMetrics GetMetrics(int pixelSize);
    /// Kerning between two codepoints in pixels (0 when the faces differ or have none).
    float GetKerning(char32_t left, char32_t right, int pixelSize);

    GlyphAtlas& GetAtlas() { return m_Atlas; }
    int GetFaceCount() const { return static_cast<int>(m_Faces.size()); }

private:
    Font() = default;
    // Where a bitmap went in the atlas; page -1 when it did not fit.
    struct AtlasBitmap {
        int page = -1;
        Vector4 uv{0.0f};
    };
    detail::FontFace& FaceFor(char32_t codepoint);
    /// Loads the glyph into its face's slot (emboldened when asked); nullptr when it does not load.
    detail::FontFace* LoadGlyph(char32_t codepoint, int pixelSize, bool bold, float& scale);
    Glyph Rasterize(char32_t codepoint, int pixelSize, bool bold);
    AtlasBitmap Place(const std::vector<uint8_t>& rgba, int width, int height);
    static Glyph Placed(Glyph glyph, const AtlasBitmap& bitmap, Vector2 size, Vector2 bearing);

    std::vector<std::unique_ptr<detail::FontFace>> m_Faces;
    GlyphAtlas m_Atlas;
    std::unordered_map<uint64_t, Glyph> m_Glyphs;
    static constexpr size_t kMaxMeasuredAdvances = 2048;
    std::unordered_map<uint64_t, float> m_Advances;  // of glyphs measured but not rasterised
    std::unordered_map<int, FontMetrics> m_Metrics;
    std::unordered_map<char32_t, AtlasBitmap> m_LargeColorGlyphs;  // at the face's own bitmap size
    bool m_AtlasFullLogged = false;
};

/// The fonts the engine ships with, loaded once per process and kept (they hold no engine objects).
class Fonts {
public:
    /// Latin and CJK (WenQuanYi Micro Hei) with colour emoji (Noto Color Emoji) as fallback; a
    /// DejaVu face covers symbols both lack. nullptr, logged once, when no face file is present.
    static std::shared_ptr<Font> GetDefault();
};

}  // namespace engine
