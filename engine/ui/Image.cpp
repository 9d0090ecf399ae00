/*
 * Builds the image's mesh in layers, back to front: shadow, body, outline, then a soft edge. The
 * layers share one outline polygon that is moved inwards or outwards, so they follow the same
 * shape. A partly filled image is built whole in m_Scratch and then cut into the output, which
 * leaves the layer code unaware of fill.
 */
#include "engine/ui/Image.h"
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/render/RenderTexture.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/detail/ShapeBuilder.h"

namespace engine {

void Image::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v("Sprite", m_Sprite);
    v("RenderTexture", m_RenderTexture);
    v("Shape", m_Shape);
    v("CornerRadius", m_CornerRadius);
    v("UseGradient", m_UseGradient);
    v("GradientColor", m_GradientColor);
    v("OutlineWidth", m_OutlineWidth);
    v("OutlineColor", m_OutlineColor);
    v("ShadowColor", m_ShadowColor);
    v("ShadowOffset", m_ShadowOffset);
    v("ShadowSoftness", m_ShadowSoftness);
    v("FillMethod", m_FillMethod);
    v("FillAmount", m_FillAmount);
    v("FillOrigin", m_FillOrigin);
    v("FillClockwise", m_FillClockwise);
}

// Clamping comes before the comparison, so setting 1.5 on a full image changes nothing and causes
// no rebuild.
void Image::SetFillAmount(float amount) {
    amount = Clamp01(amount);
    if (amount == m_FillAmount)
        return;
    m_FillAmount = amount;
    SetDirty();
}

void Image::Populate(UiMesh& out, const UiRect& rect, float ppu) {
    using namespace detail;
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // A full image needs no cut and is drawn straight into out. At zero fill the method returns
    // with nothing added, and GetMesh has already cleared the mesh.
    const bool filled = m_FillMethod != FillMethod::None && m_FillAmount < 1.0f;
    if (m_FillMethod != FillMethod::None && m_FillAmount <= 0.0f)
        return;
    UiMesh& mesh = filled ? m_Scratch : out;
    mesh.Clear();

    const Color base = GetDrawColor();
    auto withAlpha = [](Color c, float a) {
        c.a *= a;
        return c;
    };
    std::vector<Vector2> outline;
    switch (m_Shape) {
        case ImageShape::Rectangle:
            outline = RoundedRectOutline(rect, 0, ppu);
            break;
        case ImageShape::RoundedRectangle:
            outline = RoundedRectOutline(rect, m_CornerRadius, ppu);
            break;
        case ImageShape::Circle:
            outline = EllipseOutline(rect, ppu);
            break;
        case ImageShape::Pill:
            // Half the shorter side makes the short ends round: a 200 by 40 rectangle gets a
            // radius of 20.
            outline = RoundedRectOutline(rect, std::min(rect.width, rect.height) * 0.5f, ppu);
            break;
    }
    const float aa = 1.0f / ppu;  // one screen pixel of anti-aliasing

    if (m_ShadowColor.a > 0) {
        std::vector<Vector2> shadow = outline;
        for (Vector2& p : shadow)
            p += m_ShadowOffset;
        // The soft band straddles the shadow's outline, half inside and half outside, and is at
        // least one screen pixel wide. With softness 16 on a 100 by 40 rectangle the inset is
        // min(8, 18) = 8; at a height of 10 it is min(8, 4.5) = 4.5, so the core can't shrink past
        // its own middle.
        const float soft = std::max(m_ShadowSoftness, aa);
        const float inset = std::min(soft * 0.5f, std::min(rect.width, rect.height) * 0.45f);
        std::vector<Vector2> core = OffsetPolygon(shadow, -inset);
        std::vector<Vector2> edge = OffsetPolygon(shadow, soft * 0.5f);
        // The shadow takes the graphic's alpha, so it fades out together with the image.
        const Color sc = withAlpha(m_ShadowColor, base.a);
        ShapePaint solid{sc, sc, rect}, clear{withAlpha(sc, 0), withAlpha(sc, 0), rect};
        mesh.UseTexture({});
        AddFan(mesh, core, solid);
        AddRing(mesh, core, edge, solid, clear);
    }

    UiTexture texture{};
    // A render texture name wins over the sprite, which isn't loaded in that case.
    if (!m_RenderTexture.empty())
        texture.id = RenderTexture::GetTextureId(m_RenderTexture);
    else if (!m_Sprite.empty())
        texture.id = UiSystem::LoadSpriteTexture(m_Sprite);
    mesh.UseTexture(texture);
    // The top colour replaces m_Color's red, green and blue but still takes the tint, and base.a
    // carries both the colour's and the tint's alpha.
    const Color top = m_UseGradient ? Color{m_GradientColor.r * GetTint().r, m_GradientColor.g * GetTint().g,
                                            m_GradientColor.b * GetTint().b, m_GradientColor.a * base.a}
                                    : base;
    ShapePaint fill{base, top, rect, texture.id != 0, !m_RenderTexture.empty()};
    const bool outlined = m_OutlineWidth > 0 && m_OutlineColor.a > 0;
    // The outline is drawn inside the rectangle, so the body shrinks by its width, capped at 45%
    // of the shorter side to keep some body.
    const std::vector<Vector2> body =
        outlined
            ? OffsetPolygon(outline, -std::min(m_OutlineWidth, std::min(rect.width, rect.height) * 0.45f))
            : outline;
    AddFan(mesh, body, fill);
    ShapePaint rim = fill;
    if (outlined) {
        const Color oc{m_OutlineColor.r * GetTint().r, m_OutlineColor.g * GetTint().g,
                       m_OutlineColor.b * GetTint().b, m_OutlineColor.a * base.a};
        rim = ShapePaint{oc, oc, rect, false};
        // The outline is plain colour, so the texture is dropped before its ring. Without an
        // outline, the soft edge below keeps the body's paint and texture.
        mesh.UseTexture({});
        AddRing(mesh, body, outline, rim, rim);
    }
    // One screen pixel outside the shape, fading to zero alpha, smooths curved or outlined edges.
    // A plain rectangle skips it and stays exactly within its bounds.
    if (m_Shape != ImageShape::Rectangle || outlined) {
        ShapePaint faded = rim;
        faded.bottom.a = 0;
        faded.top.a = 0;
        AddRing(mesh, outline, OffsetPolygon(outline, aa), rim, faded);
    }

    if (!filled)
        return;
    // Each region is a set of lines (a, b, c) that keep the points where a*x + b*y + c is not
    // negative. For x = 0, width 200 and fill 0.25, origin 0 gives (-1, 0, 50), keeping x up to
    // 50; origin 1 gives (1, 0, -150), keeping x from 150.
    std::vector<ConvexRegion> regions;
    const float f = m_FillAmount;
    const float big = 1e6f;
    switch (m_FillMethod) {
        case FillMethod::Horizontal:
            if (m_FillOrigin == 1)
                regions.push_back({Vector3(1, 0, -(rect.x + rect.width * (1 - f)))});
            else
                regions.push_back({Vector3(-1, 0, rect.x + rect.width * f)});
            break;
        case FillMethod::Vertical:
            if (m_FillOrigin == 1)
                regions.push_back({Vector3(0, 1, -(rect.y + rect.height * (1 - f)))});
            else
                regions.push_back({Vector3(0, -1, rect.y + rect.height * f)});
            break;
        case FillMethod::Radial360:
            regions = RadialRegions(rect.GetCenter(), m_FillOrigin, m_FillClockwise, f);
            break;
        case FillMethod::None:
            regions.push_back({Vector3(0, 0, big)});
            break;
    }
    ClipMesh(mesh, regions, out);
}

}  // namespace engine
