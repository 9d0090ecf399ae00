// Image: a coloured rectangle, a sprite from a texture file, or a procedural shape (rounded
// rectangle, circle, pill) with a vertical gradient, an outline and a soft drop shadow, so panels
// look designed without image files. A fill method cuts it to fillAmount (bars, radial timers).
#pragma once

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageShape { Rectangle, RoundedRectangle, Circle, Pill };
inline constexpr EnumName kImageShapeNames[] = {
    POLYPOD_ENUM_NAME(ImageShape, Rectangle), POLYPOD_ENUM_NAME(ImageShape, RoundedRectangle),
    POLYPOD_ENUM_NAME(ImageShape, Circle), POLYPOD_ENUM_NAME(ImageShape, Pill)};
constexpr EnumNames EnumNamesOf(ImageShape) {
    return {"ImageShape", kImageShapeNames};
}
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
inline constexpr EnumName kFillMethodNames[] = {
    POLYPOD_ENUM_NAME(FillMethod, None), POLYPOD_ENUM_NAME(FillMethod, Horizontal),
    POLYPOD_ENUM_NAME(FillMethod, Vertical), POLYPOD_ENUM_NAME(FillMethod, Radial360)};
constexpr EnumNames EnumNamesOf(FillMethod) {
    return {"FillMethod", kFillMethodNames};
}

class Image : public Graphic {
    POLYPOD_COMPONENT(Image)
public:
    void Visit(FieldVisitor& v) override;

    float GetFillAmount() const { return m_FillAmount; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount);
    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod m) {
        m_FillMethod = m;
        SetDirty();
    }
    /// 0 = left / bottom; 1 = right / top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    void SetFillOrigin(int origin) {
        m_FillOrigin = origin;
        SetDirty();
    }
    ImageShape GetShape() const { return m_Shape; }
    void SetShape(ImageShape s) {
        m_Shape = s;
        SetDirty();
    }
    void SetCornerRadius(float r) {
        m_CornerRadius = r;
        SetDirty();
    }
    void SetGradient(const Color& top) {
        m_UseGradient = true;
        m_GradientColor = top;
        SetDirty();
    }
    void SetOutline(float width, const Color& c) {
        m_OutlineWidth = width;
        m_OutlineColor = c;
        SetDirty();
    }
    void SetShadow(const Color& c, const Vector2& offset, float softness) {
        m_ShadowColor = c;
        m_ShadowOffset = offset;
        m_ShadowSoftness = softness;
        SetDirty();
    }
    /// A texture file under the content root ("Resources/UIDemo/Icon.png"); empty for none.
    /// A RenderTexture a camera draws into (shown instead of the sprite); empty for none.
    const std::string& GetRenderTexture() const { return m_RenderTexture; }
    void SetRenderTexture(std::string name) {
        m_RenderTexture = std::move(name);
        SetDirty();
    }
    const std::string& GetSprite() const { return m_Sprite; }
    void SetSprite(std::string path) {
        m_Sprite = std::move(path);
        SetDirty();
    }

protected:
    void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;

private:
    std::string m_Sprite;
    std::string m_RenderTexture;
    ImageShape m_Shape = ImageShape::Rectangle;
    float m_CornerRadius = 0;
    bool m_UseGradient = false;
    Color m_GradientColor = Color::White();
    float m_OutlineWidth = 0;
    Color m_OutlineColor = Color::Black();
    Color m_ShadowColor = Color::Clear();
    Vector2 m_ShadowOffset{0, -8};
    float m_ShadowSoftness = 16;
    FillMethod m_FillMethod = FillMethod::None;
    float m_FillAmount = 1;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;
    UiMesh m_Scratch;
};

}  // namespace engine
