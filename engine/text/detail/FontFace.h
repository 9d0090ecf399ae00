// One FreeType face of a font chain (kept out of the public header).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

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
    FT_Face m_Face = nullptr;
    int m_CurrentSize = -1;
    float m_Scale = 1.0f;
};

}  // namespace engine::detail
