// SpriteRenderer: a textured or plain coloured quad, facing the camera (billboard) or lying in
// its object's XY plane. Always blended, drawn with the transparent objects.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class SpriteRenderer : public Behaviour {
    POLYPOD_COMPONENT(SpriteRenderer)
public:
    ~SpriteRenderer() override;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Image file under content/Resources/Textures, or empty for a plain quad.
    const std::string& GetTexture() const { return m_Texture; }
    void SetTexture(const std::string& file) { m_Texture = file; }
    /// A renderer texture id (Renderer::CreateTexture) used instead of the file when not 0.
    uint32_t GetTextureId() const { return m_TextureId; }
    void SetTextureId(uint32_t id) { m_TextureId = id; }
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }
    /// World units before the object's scale.
    const Vector2& GetSize() const { return m_Size; }
    void SetSize(const Vector2& s) { m_Size = s; }
    bool GetBillboard() const { return m_Billboard; }
    void SetBillboard(bool on) { m_Billboard = on; }
    /// Adds light instead of blending over it (glows).
    bool GetAdditive() const { return m_Additive; }
    void SetAdditive(bool on) { m_Additive = on; }

private:
    std::string m_Texture;
    uint32_t m_TextureId = 0;
    Color m_Color = Color::White();
    Vector2 m_Size{1.0f};
    bool m_Billboard = true;
    bool m_Additive = false;
};

}  // namespace engine
