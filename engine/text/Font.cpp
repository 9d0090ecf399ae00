/*
 * Turns codepoints into glyphs packed in an atlas, with caches in front of the costly steps. On a
 * miss GetGlyph goes through LoadGlyph, which picks a face and fills its FreeType slot, then
 * Rasterize, which converts the bitmap to straight-alpha RGBA, and Place, which puts it in the
 * atlas. GetAdvance stops after LoadGlyph, so measuring takes no atlas space. A face's current
 * size and slot are shared by these methods, so the size is set again before anything that depends
 * on it is read.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/text/detail/FontFace.h"

namespace engine {
namespace {

// Gives each parameter its own bits: codepoint in 0-23 (Unicode ends at 0x10FFFF, 21 bits), size
// in 24-39, bold in 40. 'A' at 16 pixels in bold gives 0x10010000041.
uint64_t GlyphKey(char32_t cp, int size, bool bold) {
    return static_cast<uint64_t>(cp) | (static_cast<uint64_t>(size & 0xffff) << 24) |
           (static_cast<uint64_t>(bold) << 40);
}

// Box-filters a premultiplied BGRA bitmap to dstW × dstH and returns straight-alpha RGBA.
std::vector<uint8_t> ScaleBgra(const uint8_t* src, int srcW, int srcH, int pitch, int dstW, int dstH) {
    std::vector<uint8_t> out(static_cast<size_t>(dstW) * dstH * 4);
    const float sx = static_cast<float>(srcW) / dstW, sy = static_cast<float>(srcH) / dstH;
    for (int y = 0; y < dstH; ++y) {
        // At least one source row is taken, so a box is not empty when enlarging. Shrinking 109
        // rows to 20 gives sy = 5.45: output row 0 averages rows 0-4, row 1 rows 5-9.
        const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
        for (int x = 0; x < dstW; ++x) {
            const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int yy = y0; yy < std::min(y1, srcH); ++yy) {
                for (int xx = x0; xx < std::min(x1, srcW); ++xx) {
                    const uint8_t* p = src + yy * pitch + xx * 4;
                    for (int c = 0; c < 4; ++c)
                        acc[c] += p[c];
                    ++n;
                }
            }
            uint8_t* d = &out[(static_cast<size_t>(y) * dstW + x) * 4];
            // A fully transparent box has no colour to recover, and going on would divide by zero
            // alpha.
            if (n == 0 || acc[3] <= 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            // Averaging premultiplied values keeps clear pixels from darkening edges. One opaque
            // red and one clear pixel average to red 127.5 and alpha 127.5; dividing gives red 255
            // at alpha 127.
            const float a = acc[3] / n;
            // premultiplied BGR -> straight RGB
            d[0] = static_cast<uint8_t>(std::min(255.0f, acc[2] / n * 255.0f / a));
            d[1] = static_cast<uint8_t>(std::min(255.0f, acc[1] / n * 255.0f / a));
            d[2] = static_cast<uint8_t>(std::min(255.0f, acc[0] / n * 255.0f / a));
            d[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

}  // namespace

// Defined here because destroying m_Faces needs the complete FontFace, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::vector<std::string>& files) {
    std::shared_ptr<Font> font(new Font());
    for (const std::string& spec : files) {
        std::string file = spec;
        int index = 0;
        // "fonts.ttc#1" opens face 1 of fonts.ttc; without a suffix the index stays 0.
        if (auto hash = spec.rfind('#'); hash != std::string::npos) {
            file = spec.substr(0, hash);
            index = std::atoi(spec.c_str() + hash + 1);
        }
        auto face = std::make_unique<detail::FontFace>();
        if (!face->Open(file, index)) {
            Log::Error("Font: cannot open font file " + file);
            continue;
        }
        font->m_Faces.push_back(std::move(face));
    }
    // Other methods use m_Faces.front() unchecked, so a font without faces must not be handed out.
    if (font->m_Faces.empty())
        return nullptr;
    return font;
}

FontMetrics Font::GetMetrics(int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    if (auto it = m_Metrics.find(pixelSize); it != m_Metrics.end())
        return it->second;
    detail::FontFace& face = *m_Faces.front();
    // The size must be set before the metrics are read, as FreeType derives them from it. They are
    // in 1/64 pixel: an ascender of 960 at scale 1 is 15 pixels.
    const float scale = face.SetPixelSize(pixelSize);
    const FT_Size_Metrics& m = face.Get()->size->metrics;
    FontMetrics metrics;
    metrics.ascender = static_cast<float>(m.ascender) / 64.0f * scale;
    metrics.descender = -static_cast<float>(m.descender) / 64.0f * scale;
    metrics.lineHeight =
        std::max(static_cast<float>(m.height) / 64.0f * scale, metrics.ascender + metrics.descender);
    m_Metrics.emplace(pixelSize, metrics);
    return metrics;
}

float Font::GetKerning(char32_t left, char32_t right, int pixelSize) {
    detail::FontFace& face = *m_Faces.front();
    FT_Face f = face.Get();
    if (!FT_HAS_KERNING(f))
        return 0.0f;
    // Index 0 is the missing glyph, so a pair not wholly in the first face gets no kerning.
    const FT_UInt a = FT_Get_Char_Index(f, left), b = FT_Get_Char_Index(f, right);
    if (a == 0 || b == 0)
        return 0.0f;
    face.SetPixelSize(pixelSize);
    FT_Vector delta{};
    if (FT_Get_Kerning(f, a, b, FT_KERNING_DEFAULT, &delta) != 0)
        return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize, bool bold) {
    // Clamping before the key is made lets all sizes above 512 share one entry and keeps the size
    // within its 16 bits.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const uint64_t key = GlyphKey(codepoint, pixelSize, bold);
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end())
        return it->second;
    m_Advances.erase(key);
    // Blank and failed glyphs are cached too, so they are not tried again. The reference stays
    // valid as long as the font: unordered_map keeps its elements in place when it grows, and
    // nothing erases from m_Glyphs.
    return m_Glyphs.emplace(key, Rasterize(codepoint, pixelSize, bold)).first->second;
}

float Font::GetAdvance(char32_t codepoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const uint64_t key = GlyphKey(codepoint, pixelSize, bold);
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end())
        return it->second.advance;
    if (auto it = m_Advances.find(key); it != m_Advances.end())
        return it->second;
    float scale = 1.0f;
    float advance = 0.0f;
    // The same load as in Rasterize, emboldening included, so the measured width agrees with the
    // drawn glyph's. A failed load is remembered as 0.
    if (detail::FontFace* face = LoadGlyph(codepoint, pixelSize, bold, scale)) {
        FT_GlyphSlot slot = face->Get()->glyph;
        // As when rasterised: a glyph in a form that cannot be rendered advances nothing.
        if (slot->format == FT_GLYPH_FORMAT_BITMAP || slot->format == FT_GLYPH_FORMAT_OUTLINE)
            advance = static_cast<float>(slot->advance.x) / 64.0f * scale;
    }
    // Sizes tried come and go (a counter's text best fits anew each time it changes): the measures
    // are cheap to make again, so they are kept to a bound rather than for the whole run.
    if (m_Advances.size() >= kMaxMeasuredAdvances)
        m_Advances.clear();
    return m_Advances.emplace(key, advance).first->second;
}

detail::FontFace& Font::FaceFor(char32_t codepoint) {
    for (auto& candidate : m_Faces) {
        if (candidate->HasGlyph(codepoint))
            return *candidate;
    }
    return *m_Faces.front();
}

// The result sits in the face's one glyph slot until the next load on that face, so callers must
// read it at once. scale is set even when nullptr is returned.
detail::FontFace* Font::LoadGlyph(char32_t codepoint, int pixelSize, bool bold, float& scale) {
    detail::FontFace& face = FaceFor(codepoint);
    FT_Face f = face.Get();
    scale = face.SetPixelSize(pixelSize);
    const FT_UInt index = FT_Get_Char_Index(f, codepoint);
    // Scalable faces skip embedded bitmaps so the glyph stays an outline, which bold needs; other
    // faces load their bitmaps, in colour where present.
    const FT_Int32 flags = face.IsScalable() ? (FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) : FT_LOAD_COLOR;
    if (FT_Load_Glyph(f, index, flags) != 0)
        return nullptr;
    if (bold && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_GlyphSlot_Embolden(f->glyph);
    return &face;
}

Glyph Font::Rasterize(char32_t codepoint, int pixelSize, bool bold) {
    Glyph glyph;
    float scale = 1.0f;
    detail::FontFace* face = LoadGlyph(codepoint, pixelSize, bold, scale);
    if (face == nullptr)
        return glyph;
    FT_GlyphSlot slot = face->Get()->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    // Set before the empty-bitmap test, so a space, which has no pixels, still moves the pen.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f * scale;

    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0)
        return glyph;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    std::vector<uint8_t> rgba;
    const Vector2 bearing(static_cast<float>(slot->bitmap_left) * scale,
                          static_cast<float>(slot->bitmap_top) * scale);
    if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
        glyph.color = true;
        // A 136 × 128 bitmap at scale 0.25 becomes 34 × 32; the minimum of 1 keeps a tiny glyph
        // from vanishing.
        const int dw = std::max(1, static_cast<int>(std::lround(w * scale)));
        const int dh = std::max(1, static_cast<int>(std::lround(h * scale)));
        if (scale > 1.0f) {
            // Larger than the face's own bitmap: kept once at that size and stretched when drawn,
            // so an emoji that grows on screen leaves no copy at every size it passes through.
            auto [it, fresh] = m_LargeColorGlyphs.try_emplace(codepoint);
            // With equal source and target sizes ScaleBgra only converts the pixel format. An
            // entry that found no room keeps page -1 and is not tried again.
            if (fresh)
                it->second = Place(ScaleBgra(bm.buffer, w, h, bm.pitch, w, h), w, h);
            return Placed(glyph, it->second, {static_cast<float>(dw), static_cast<float>(dh)}, bearing);
        }
        rgba = ScaleBgra(bm.buffer, w, h, bm.pitch, dw, dh);
        w = dw;
        h = dh;
    } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY || bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        rgba.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t a;
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    a = bm.buffer[y * bm.pitch + x];
                } else {
                    // Monochrome rows hold 8 pixels per byte, leftmost in the high bit: x = 10
                    // reads byte 1 with mask 0x20.
                    a = (bm.buffer[y * bm.pitch + x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
                }
                uint8_t* d = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                d[0] = d[1] = d[2] = 255;
                d[3] = a;
            }
        }
    } else {
        return glyph;  // an unusual pixel mode: keep the advance, draw nothing
    }
    return Placed(glyph, Place(rgba, w, h), {static_cast<float>(w), static_cast<float>(h)}, bearing);
}

Font::AtlasBitmap Font::Place(const std::vector<uint8_t>& rgba, int w, int h) {
    const GlyphAtlas::Slot place = m_Atlas.Allocate(w, h);
    // Page -1 travels on to Placed, which then leaves the glyph invisible but keeps its advance,
    // so the text layout does not shift.
    if (place.page < 0) {
        if (!m_AtlasFullLogged)
            Log::Error("Font: glyph atlas is full; further glyphs are not drawn");
        m_AtlasFullLogged = true;
        return {};
    }
    m_Atlas.Write(place, w, h, rgba.data());
    const float inv = 1.0f / GlyphAtlas::kPageSize;
    return {place.page, {place.x * inv, place.y * inv, (place.x + w) * inv, (place.y + h) * inv}};
}

Glyph Font::Placed(Glyph glyph, const AtlasBitmap& bitmap, Vector2 size, Vector2 bearing) {
    if (bitmap.page < 0)
        return glyph;
    glyph.visible = true;
    glyph.page = bitmap.page;
    glyph.uv = bitmap.uv;
    glyph.size = size;
    glyph.bearing = bearing;
    return glyph;
}

std::shared_ptr<Font> Fonts::GetDefault() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::vector<std::string> files;
        // The order is the priority, since FaceFor takes the first face that has the codepoint.
        for (const char* file : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                 "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
            if (std::filesystem::exists(file))
                files.emplace_back(file);
        }
        if (!files.empty())
            font = Font::Load(files);
        if (!font)
            Log::Error("Font: no font file found (install fonts-wqy-microhei); texts draw nothing");
    }
    return font;
}

}  // namespace engine
