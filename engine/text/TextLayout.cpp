/*
 * Turns UTF-8 text with optional tags into lines and positioned glyph quads. Build and Measure
 * share one routine, Lay, which decodes the text into styled items, breaks those into lines and
 * adds up the size; Measure ends there, while Build goes on to place quads. ParseTag keeps the
 * stack of open styles for both Lay and StripTags, so the two agree on what counts as a tag. Font
 * sizes and glyph metrics are in pixels and are divided by pixelsPerUnit to give layout units.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/text/Font.h"

namespace engine {
namespace {

struct Style {
    float size;
    Color color;
    bool bold;
};

// One decoded codepoint with the style in force at that point. Newlines become items too, so line
// breaking can see them.
struct Item {
    char32_t cp;
    Style style;
    float advance;  // layout units
    int pixelSize;
};

// Unicode ranges from the CJK radicals to the ideographs, Hangul syllables, compatibility
// ideographs, fullwidth forms and emoji, which give a line break opportunity without a space.
bool IsBreakableCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x1F000 && cp <= 0x1FAFF);
}

// Variation selectors, the zero-width joiner and the zero-width space. Lay drops them, so they ask
// the font for no glyph.
bool IsInvisibleJoiner(char32_t cp) {
    return cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D || cp == 0x200B;
}

// Tries to read a tag at text[i] ('<'); on success updates the style stack and advances i.
bool ParseTag(std::string_view text, size_t& i, std::vector<Style>& stack) {
    // On failure neither i nor the stack has changed, so the caller treats the '<' as ordinary
    // text: in "1 < 2 > 3" the tag would be " 2 ", which is unknown.
    const size_t close = text.find('>', i);
    if (close == std::string_view::npos)
        return false;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    const Style top = stack.back();
    // The base style is never popped, so surplus closing tags do no harm and stack.back() stays
    // valid.
    auto pop = [&] {
        if (stack.size() > 1)
            stack.pop_back();
    };
    if (tag == "b") {
        Style s = top;
        s.bold = true;
        stack.push_back(s);
    } else if (tag == "/b" || tag == "/size" || tag == "/color") {
        pop();
    } else if (tag.starts_with("size=")) {
        // strtof needs a terminated string, which a string_view does not promise.
        std::string value(tag.substr(5));
        char* end = nullptr;
        const float size = std::strtof(value.c_str(), &end);
        // The whole value must be a number, so "12px" fails at 'p'. The negated comparison also
        // rejects NaN, and the upper limit rejects infinity.
        if (value.empty() || end == nullptr || *end != '\0' || !(size > 0.0f) || size > 1000.0f)
            return false;
        Style s = top;
        s.size = size;
        stack.push_back(s);
    } else if (tag.starts_with("color=")) {
        std::string value(tag.substr(6));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        Color c;
        if (!ParseHtmlColor(value.c_str(), c))
            return false;
        Style s = top;
        s.color = c;
        stack.push_back(s);
    } else {
        return false;
    }
    i = close + 1;
    return true;
}

}  // namespace

// Needs i < text.size(). At least one byte is consumed each time, so loops over the text end.
// Example: E2 82 AC gives 0x2, then 0x82, then U+20AC.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i++]);
    if (b0 < 0x80)
        return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed but starts the next codepoint: E2 41 gives U+FFFD,
        // then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

// The lead byte carries the top bits and each following byte six more, so U+20AC becomes E2 82 AC.
// Expects codepoints up to U+10FFFF.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string TextLayout::StripTags(std::string_view text) {
    // The style values are never read; ParseTag only needs a base entry to copy from.
    std::vector<Style> stack{Style{1, Color::White(), false}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<' && ParseTag(text, i, stack))
            continue;
        // Copying bytewise keeps UTF-8 intact, since '<' cannot occur inside a multi-byte
        // sequence. "<b>x</b> <3" becomes "x <3".
        out += text[i++];
    }
    return out;
}

void TextLayout::Build(Font& font, std::string_view text, const TextSettings& settings,
                       TextLayoutResult& out) {
    Lay(font, text, settings, true, out);
}

void TextLayout::Measure(Font& font, std::string_view text, const TextSettings& settings,
                         TextLayoutResult& out) {
    Lay(font, text, settings, false, out);
}

void TextLayout::Lay(Font& font, std::string_view text, const TextSettings& settings, bool place,
                     TextLayoutResult& out) {
    out.quads.clear();
    out.preferredSize = {0, 0};
    out.lineCount = 0;
    const float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1.0f;
    const float invPpu = 1.0f / ppu;

    // 1. Decode into styled items.
    std::vector<Style> stack{Style{settings.fontSize, settings.color, settings.bold}};
    std::vector<Item> items;
    // An item takes at least one byte of text, so this is enough for all of them.
    items.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (settings.richText && text[i] == '<' && ParseTag(text, i, stack))
            continue;
        const char32_t cp = DecodeUtf8(text, i);
        if (IsInvisibleJoiner(cp) || cp == '\r')
            continue;
        const Style& s = stack.back();
        // Sizes are whole pixels, at least 1: size 20 at 1.5 pixels per unit gives 30.
        const int px = std::max(1, static_cast<int>(std::lround(s.size * ppu)));
        auto advanceOf = [&](char32_t c) {
            // Both calls must report the same advance, or Measure's size and line breaks would
            // differ from Build's.
            return place ? font.GetGlyph(c, px, s.bold).advance : font.GetAdvance(c, px, s.bold);
        };
        float advance = 0;
        if (cp == '\t') {
            advance = advanceOf(' ') * 4 * invPpu;
        } else if (cp != '\n') {
            advance = advanceOf(cp) * invPpu;
        }
        items.push_back({cp, s, advance, px});
    }

    // 2. Break into lines [begin, end).
    struct Line {
        size_t begin, end;
        float width, ascender, height;
    };
    std::vector<Line> lines;
    const bool wrap = settings.wrap && settings.extent.x > 0;
    size_t begin = 0;
    bool endsWithBreak = false;
    // Runs at least once, so empty text has one line, and a final newline adds an empty one: "a\n"
    // has two.
    do {
        float x = 0;
        size_t end = begin, lastBreak = SIZE_MAX;
        bool hardBreak = false;
        for (; end < items.size(); ++end) {
            const Item& it = items[end];
            if (it.cp == '\n') {
                hardBreak = true;
                break;
            }
            // end > begin puts at least one item on each line, so a box narrower than a glyph
            // still makes progress. Spaces may hang over the edge rather than start a new line.
            if (wrap && x + it.advance > settings.extent.x && end > begin && it.cp != ' ') {
                break;
            }
            if (it.cp == ' ')
                lastBreak = end + 1;
            else if (IsBreakableCjk(it.cp))
                lastBreak = end;  // may break before a CJK character
            x += it.advance;
        }
        size_t next = end;
        if (!hardBreak && end < items.size()) {  // soft wrap
            // Go back to the last break opportunity; without one the word is split at end. With a
            // width of 5 and advances of 1, "ab cdef" overflows at 'e' (item 5), lastBreak is 3,
            // and the lines are "ab " and "cdef".
            if (lastBreak != SIZE_MAX && lastBreak > begin && lastBreak <= end) {
                end = lastBreak;
                next = lastBreak;
            }
        } else if (hardBreak) {
            // Skips the newline itself, which belongs to no line.
            next = end + 1;
        }
        Line line{begin, end, 0, 0, 0};
        // Trailing spaces stay in the line but not in its width, so they do not shift centred or
        // right-aligned text.
        size_t visibleEnd = end;
        while (visibleEnd > begin && items[visibleEnd - 1].cp == ' ')
            --visibleEnd;  // trailing blanks
        for (size_t k = begin; k < visibleEnd; ++k)
            line.width += items[k].advance;
        int maxPx = 0;
        for (size_t k = begin; k < end; ++k)
            maxPx = std::max(maxPx, items[k].pixelSize);
        // An empty line has no glyphs to measure: it takes the size of its own newline, or the
        // base size after the last item.
        if (maxPx == 0) {
            maxPx = begin < items.size()
                        ? items[begin].pixelSize
                        : std::max(1, static_cast<int>(std::lround(settings.fontSize * ppu)));
        }
        const FontMetrics m = font.GetMetrics(maxPx);
        line.ascender = m.ascender * invPpu;
        line.height = m.lineHeight * invPpu * settings.lineSpacing;
        lines.push_back(line);
        begin = next;
        endsWithBreak = hardBreak;
    } while (begin < items.size() || endsWithBreak);

    float totalHeight = 0, maxWidth = 0;
    for (const Line& l : lines) {
        totalHeight += l.height;
        maxWidth = std::max(maxWidth, l.width);
    }
    out.preferredSize = {maxWidth, totalHeight};
    out.lineCount = static_cast<int>(lines.size());
    if (!place)
        return;

    // 3. Place.
    const int a = static_cast<int>(settings.alignment);
    const float hAlign = (a % 3) * 0.5f;
    const float vAlign = (a / 3) * 0.5f;  // 0 top, 0.5 middle, 1 bottom
    const float boxW = settings.extent.x, boxH = settings.extent.y;
    // y points up, so this is the text's upper edge: a box 100 high with 40 of text in the middle
    // starts at 70 and ends at 30.
    float top = boxH - (boxH - totalHeight) * vAlign;
    for (const Line& l : lines) {
        const float baseline = top - l.ascender;
        float pen = (boxW - l.width) * hAlign;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            if (it.cp != ' ' && it.cp != '\t' && it.cp != '\n') {
                const Glyph& g = font.GetGlyph(it.cp, it.pixelSize, it.style.bold);
                if (g.visible) {
                    GlyphQuad q;
                    // bearing.y is the glyph's top above the baseline, so its bottom lies size.y
                    // lower.
                    q.min = {pen + g.bearing.x * invPpu, baseline + (g.bearing.y - g.size.y) * invPpu};
                    q.max = {q.min.x + g.size.x * invPpu, baseline + g.bearing.y * invPpu};
                    q.uv = g.uv;
                    q.color = it.style.color;
                    q.page = g.page;
                    q.colorGlyph = g.color;
                    out.quads.push_back(q);
                }
            }
            pen += it.advance;
        }
        top -= l.height;
    }
}

}  // namespace engine
