// Text: a UI label laid out in its rectangle with the default font (CJK and colour emoji
// included): size, colour, alignment, wrapping, rich text, optional best fit and drop shadow.
#pragma once

#include <memory>
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

class Text : public Graphic {
    POLYPOD_COMPONENT(Text)
public:
    void Visit(FieldVisitor& v) override;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);
    float GetFontSize() const { return m_FontSize; }
    void SetFontSize(float size) {
        m_FontSize = size;
        SetDirty();
    }
    TextAnchor GetAlignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a) {
        m_Alignment = a;
        SetDirty();
    }
    void SetRichText(bool v) {
        m_RichText = v;
        SetDirty();
    }
    void SetBestFit(bool v, float minSize, float maxSize) {
        m_BestFit = v;
        m_MinSize = minSize;
        m_MaxSize = maxSize;
        SetDirty();
    }
    void SetShadow(const Color& c, const Vector2& offset) {
        m_ShadowColor = c;
        m_ShadowOffset = offset;
        SetDirty();
    }
    /// The layout of the last build (glyph quads in rectangle units, box-local).
    const TextLayoutResult& GetLayout() const { return m_Layout; }
    /// The font size best fit chose in the last build (the font size without best fit).
    float GetUsedFontSize() const { return m_UsedSize; }

protected:
    void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;

private:
    std::string m_Text;
    float m_FontSize = 40;
    TextAnchor m_Alignment = TextAnchor::MiddleCenter;
    bool m_RichText = true;
    bool m_Wrap = true;
    float m_LineSpacing = 1.0f;
    bool m_Bold = false;
    bool m_BestFit = false;
    float m_MinSize = 10;
    float m_MaxSize = 80;
    Color m_ShadowColor = Color::Clear();
    Vector2 m_ShadowOffset{2, -3};
    TextLayoutResult m_Layout;
    float m_UsedSize = 0;
};

}  // namespace engine
