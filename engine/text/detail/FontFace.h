// One FreeType face of a font chain (kept out of the public header).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

namespace engine::detail {

class FontFace {
public:
    ~FontFace();
    /// False when the file is missing or not a font.
    bool Open(const std::string& file, int faceIndex);
    bool HasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(m_Face, codepoint) != 0; }
    /// Selects the size (the nearest strike for bitmap-only faces); returns the scale from the face's
    /// native pixels to the requested ones (1 for scalable faces).
    float SetPixelSize(int pixelSize);
    bool IsScalable() const { return FT_IS_SCALABLE(m_Face); }
    FT_Face Get() const { return m_Face; }

private:
    struct Size {
        FT_Size size = nullptr;
        float scale = 1.0f;
    };
    /// A size object of its own for the size, made active and kept; false when FreeType cannot
    /// make one (the active object is then set to the size instead).
    bool ActivateNewSize(int pixelSize);
    /// Sets the active size object to the size (FreeType runs the face's hinting set-up for it).
    float Prepare(int pixelSize);

    // Every size set up is kept: switching back to one costs nothing, where setting the size
    // anew runs the face's hinting programs again (about 0.2 ms for the CJK face).
    static constexpr size_t kMaxSizes = 32;
    FT_Face m_Face = nullptr;
    std::map<int, Size> m_Sizes;
    int m_CurrentSize = -1;
    float m_Scale = 1.0f;
};

}  // namespace engine::detail
