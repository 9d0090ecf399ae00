// TextMesh: 3D text (number tips, labels) laid out with the engine's fonts and drawn from the
// glyph atlas, in its object's XY plane (readable from a camera looking along +Z) or facing the
// camera. Blended, drawn with the transparent objects.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/text/TextLayout.h"

namespace engine {

class TextMesh : public Behaviour {
    POLYPOD_COMPONENT(TextMesh)
public:
    ~TextMesh() override;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }
    /// Height of one em in world units, before the object's scale.
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float s) { m_CharacterSize = s; }
    /// Which point of the text sits on the object's position.
    TextAnchor GetAnchor() const { return m_Anchor; }
    void SetAnchor(TextAnchor a) { m_Anchor = a; }
    bool GetBillboard() const { return m_Billboard; }
    void SetBillboard(bool on) { m_Billboard = on; }
    bool GetBold() const { return m_Bold; }
    void SetBold(bool on) { m_Bold = on; }

    /// Glyph rasterisation size in pixels (sharpness, not world size).
    static constexpr int kPixelSize = 64;
    /// The laid-out glyphs in world units around the anchor (x right, y up, object plane);
    /// empty when no font is available. Rebuilt when the text or style changes.
    const TextLayoutResult& GetLayout() const;

private:
    std::string m_Text;
    Color m_Color = Color::White();
    float m_CharacterSize = 1.0f;
    TextAnchor m_Anchor = TextAnchor::MiddleCenter;
    bool m_Billboard = false;
    bool m_Bold = false;

    mutable TextLayoutResult m_Layout;
    mutable std::string m_LaidOutText;
    mutable float m_LaidOutSize = -1.0f;
    mutable int m_LaidOutAnchor = -1;
    mutable bool m_LaidOutBold = false;
};

}  // namespace engine
