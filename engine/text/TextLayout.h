// Text layout: UTF-8 text with optional rich-text tags (<size=N>, <color=#hex>, <b>) laid out in a
// box (size, alignment, wrapping, line spacing) as positioned glyph quads. Used by UI texts and 3D
// text alike, so it knows nothing of either.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/math/Math.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
inline constexpr EnumName kTextAnchorNames[] = {
    POLYPOD_ENUM_NAME(TextAnchor, UpperLeft),    POLYPOD_ENUM_NAME(TextAnchor, UpperCenter),
    POLYPOD_ENUM_NAME(TextAnchor, UpperRight),   POLYPOD_ENUM_NAME(TextAnchor, MiddleLeft),
    POLYPOD_ENUM_NAME(TextAnchor, MiddleCenter), POLYPOD_ENUM_NAME(TextAnchor, MiddleRight),
    POLYPOD_ENUM_NAME(TextAnchor, LowerLeft),    POLYPOD_ENUM_NAME(TextAnchor, LowerCenter),
    POLYPOD_ENUM_NAME(TextAnchor, LowerRight)};
constexpr EnumNames EnumNamesOf(TextAnchor) {
    return {"TextAnchor", kTextAnchorNames};
}

struct TextSettings {
    float fontSize = 32.0f;  // layout units
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool richText = true;
    bool bold = false;
    /// Glyphs are rasterised at fontSize × pixelsPerUnit pixels, so text stays sharp when scaled.
    float pixelsPerUnit = 1.0f;
    /// The box in layout units; a width of 0 never wraps.
    Vector2 extent{0.0f};
};

struct GlyphQuad {
    Vector2 min{0.0f}, max{0.0f};  // layout units, box-local: origin at the box's bottom-left, y up
    Vector4 uv{0.0f};              // u0, v0 (top-left), u1, v1 (bottom-right) on the atlas page
    Color color;
    int page = 0;
    bool colorGlyph = false;  // emoji: keeps its own colours, takes only the alpha
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    Vector2 preferredSize{0.0f};  // width of the widest line, height of all lines (layout units)
    int lineCount = 0;
};

class TextLayout {
public:
    /// Lays the text out into out (cleared first). Unknown or malformed tags are shown as text.
    static void Build(Font& font, std::string_view text, const TextSettings& settings, TextLayoutResult& out);
    /// Build's preferred size and line count alone (no quads): rasterises nothing, so a size only
    /// tried costs no atlas space.
    static void Measure(Font& font, std::string_view text, const TextSettings& settings,
                        TextLayoutResult& out);
    /// The text without its rich-text tags.
    static std::string StripTags(std::string_view text);

private:
    static void Lay(Font& font, std::string_view text, const TextSettings& settings, bool place,
                    TextLayoutResult& out);
};

/// Decodes one UTF-8 codepoint at text[i] and advances i; invalid bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& i);
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
