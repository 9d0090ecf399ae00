/*
 * Caches the geometry of one graphic: loading and the setters only mark it dirty, and GetMesh has
 * the subclass's Populate rebuild it on the next request. Since Populate can bake GetDrawColor
 * into the vertices, a colour or tint change has to dirty the mesh too.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Graphic::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Color", m_Color);
    v("RaycastTarget", m_RaycastTarget);
    m_Dirty = true;
}

void Graphic::SetColor(const Color& c) {
    if (c == m_Color)
        return;
    m_Color = c;
    m_Dirty = true;
}

void Graphic::SetAlpha(float a) {
    Color c = m_Color;
    c.a = a;
    SetColor(c);
}

void Graphic::SetTint(const Color& c) {
    if (c == m_Tint)
        return;
    m_Tint = c;
    m_Dirty = true;
}

Color Graphic::GetDrawColor() const {
    return {m_Color.r * m_Tint.r, m_Color.g * m_Tint.g, m_Color.b * m_Tint.b, m_Color.a * m_Tint.a};
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

const UiMesh& Graphic::GetMesh(float pixelsPerUnit) {
    const RectTransform* rt = GetRectTransform();
    const UiRect rect = rt ? rt->GetRect() : UiRect{};
    // The density is compared and stored as passed in, although Populate gets 1 in place of zero
    // or less; otherwise a density of 0 would rebuild on every call.
    if (m_Dirty || !(rect == m_MeshRect) || pixelsPerUnit != m_MeshPixelsPerUnit) {
        m_Mesh.Clear();
        Populate(m_Mesh, rect, pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f);
        m_MeshRect = rect;
        m_MeshPixelsPerUnit = pixelsPerUnit;
        m_Dirty = false;
    }
    return m_Mesh;
}

}  // namespace engine
