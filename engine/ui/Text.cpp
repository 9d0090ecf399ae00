/*
 * Lays out a string with the default font and emits one textured quad per glyph into the UI mesh.
 * Setters mark the graphic dirty, and Populate does the work: it fills the settings, optionally
 * searches for the best size, builds the layout and writes shadow and text quads. The layout and
 * the size used are kept for the getters.
 */
#include "engine/ui/Text.h"
#include "engine/core/GameObject.h"

#include <cmath>

#include "engine/text/Font.h"

namespace engine {

void Text::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v("Text", m_Text);
    v("FontSize", m_FontSize);
    v("Alignment", m_Alignment);
    v("RichText", m_RichText);
    v("Wrap", m_Wrap);
    v("LineSpacing", m_LineSpacing);
    v("Bold", m_Bold);
    v("BestFit", m_BestFit);
    v("MinSize", m_MinSize);
    v("MaxSize", m_MaxSize);
    v("ShadowColor", m_ShadowColor);
    v("ShadowOffset", m_ShadowOffset);
}

void Text::SetText(std::string text) {
    // Setting the same text again does not mark the graphic dirty.
    if (text == m_Text)
        return;
    m_Text = std::move(text);
    SetDirty();
}

void Text::Populate(UiMesh& mesh, const UiRect& rect, float ppu) {
    // Cleared before the early return, so an empty text leaves no old glyphs in GetLayout.
    m_Layout.quads.clear();
    std::shared_ptr<Font> font = Fonts::GetDefault();
    if (!font || m_Text.empty())
        return;
    TextSettings s;
    s.fontSize = m_FontSize;
    s.color = GetDrawColor();
    s.alignment = m_Alignment;
    s.wrap = m_Wrap;
    s.lineSpacing = m_LineSpacing;
    s.richText = m_RichText;
    s.bold = m_Bold;
    s.pixelsPerUnit = ppu;
    s.extent = rect.GetSize();
    // Sizes best fit only tries are measured, never rasterised: only the size drawn takes atlas
    // space and rasteriser time.
    auto fits = [&](float size) {
        s.fontSize = size;
        // Trials overwrite the shared settings and m_Layout, so the chosen size must be set again
        // and Build run after the search.
        TextLayout::Measure(*font, m_Text, s, m_Layout);
        // The small tolerance absorbs rounding. Width is checked only without wrapping.
        return m_Layout.preferredSize.y <= rect.height + 0.01f &&
               (m_Wrap || m_Layout.preferredSize.x <= rect.width + 0.01f);
    };
    float size = m_FontSize;
    if (m_BestFit && m_MaxSize > m_MinSize) {
        // Largest whole size in [min, max] that fits, by bisection.
        int lo = static_cast<int>(std::ceil(m_MinSize)), hi = static_cast<int>(m_MaxSize);
        if (fits(static_cast<float>(hi))) {
            lo = hi;
        } else {
            while (lo < hi) {
                // Rounding up guarantees progress: with lo 10 and hi 11, mid is 11, whereas 10
                // would leave lo unchanged forever. If no tried size fits, the search ends at the
                // minimum.
                const int mid = (lo + hi + 1) / 2;
                if (fits(static_cast<float>(mid)))
                    lo = mid;
                else
                    hi = mid - 1;
            }
        }
        size = static_cast<float>(lo);
    }
    s.fontSize = size;
    TextLayout::Build(*font, m_Text, s, m_Layout);
    m_UsedSize = s.fontSize;

    const float alpha = GetDrawColor().a;
    GlyphAtlas& atlas = font->GetAtlas();
    auto emit = [&](const Vector2& offset, const Color* shadow) {
        for (const GlyphQuad& q : m_Layout.quads) {
            mesh.UseTexture({0, &atlas, q.page});
            // Colour glyphs keep their own colours and take only the alpha.
            Color c = q.colorGlyph ? Color{1, 1, 1, q.color.a} : q.color;
            // The shadow fades with the text: alpha 0.5 on both gives 0.25.
            if (shadow)
                c = {shadow->r, shadow->g, shadow->b, shadow->a * alpha};
            mesh.AddQuad(rect.GetMin() + q.min + offset, rect.GetMin() + q.max + offset, q.uv, c);
        }
    };
    // The shadow's quads go in first so that the text lies over them.
    if (m_ShadowColor.a > 0)
        emit(m_ShadowOffset, &m_ShadowColor);
    emit({0, 0}, nullptr);
}

}  // namespace engine
