/*
 * Keeps enabled text objects in a render registry and turns their text into glyph quads on demand.
 * Setters only store values; GetLayout compares them with those of the last build and lays out
 * again when one differs. The result lives in a mutable member, so a later call can overwrite what
 * an earlier reference shows.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/render/detail/RenderRegistry.h"
#include "engine/text/Font.h"

namespace engine {

using Registry = detail::RenderRegistry<TextMesh>;

TextMesh::~TextMesh() {
    // Leaves no dangling pointer in the registry if OnDisable did not run first.
    Registry::Remove(this);
}

void TextMesh::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Text", m_Text);
    v("Color", m_Color);
    v("CharacterSize", m_CharacterSize);
    v("Anchor", m_Anchor);
    v("Billboard", m_Billboard);
    v("Bold", m_Bold);
}

void TextMesh::OnEnable() {
    Registry::Add(this);
}
void TextMesh::OnDisable() {
    Registry::Remove(this);
}

const TextLayoutResult& TextMesh::GetLayout() const {
    auto font = Fonts::GetDefault();
    if (!font) {
        m_Layout = {};
        return m_Layout;
    }
    if (m_LaidOutText == m_Text && m_LaidOutSize == m_CharacterSize &&
        m_LaidOutAnchor == static_cast<int>(m_Anchor) && m_LaidOutBold == m_Bold) {
        return m_Layout;
    }
    m_LaidOutText = m_Text;
    m_LaidOutSize = m_CharacterSize;
    m_LaidOutAnchor = static_cast<int>(m_Anchor);
    m_LaidOutBold = m_Bold;

    TextSettings settings;
    settings.fontSize = static_cast<float>(kPixelSize);
    // Colour is fixed here and absent from the test above, so SetColor alone causes no rebuild.
    settings.color = Color::White();
    settings.wrap = false;
    settings.bold = m_Bold;
    settings.alignment = m_Anchor;
    TextLayout::Build(*font, m_Text, settings, m_Layout);
    // The box below starts from quads[0], which empty text may not have.
    if (m_Layout.quads.empty())
        return m_Layout;

    // Place the anchor point of the glyphs' box on the origin, then scale pixels to world units.
    Vector2 lo = m_Layout.quads[0].min, hi = m_Layout.quads[0].max;
    for (const auto& q : m_Layout.quads) {
        lo = glm::min(lo, q.min);
        hi = glm::max(hi, q.max);
    }
    // For example, 5 gives fx = 1 and fy = 0.5: the right edge at mid height.
    int a = static_cast<int>(m_Anchor);
    float fx = (a % 3) * 0.5f;         // left, centre, right
    float fy = 1.0f - (a / 3) * 0.5f;  // upper, middle, lower
    Vector2 anchor(lo.x + (hi.x - lo.x) * fx, lo.y + (hi.y - lo.y) * fy);
    // At character size 1, 64 pixels become one world unit.
    float scale = m_CharacterSize / static_cast<float>(kPixelSize);
    for (auto& q : m_Layout.quads) {
        q.min = (q.min - anchor) * scale;
        q.max = (q.max - anchor) * scale;
    }
    m_Layout.preferredSize *= scale;
    return m_Layout;
}

}  // namespace engine
