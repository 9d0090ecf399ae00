// Graphic: the base of everything the UI draws (images, texts). It has a colour, a tint that
// widgets such as buttons set at run time, and a switch for whether it catches the pointer.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour {
public:
    void Visit(FieldVisitor& v) override;

    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& c);
    float GetAlpha() const { return m_Color.a; }
    void SetAlpha(float a);
    /// Multiplied into the colour when drawn (run-time state, not saved).
    const Color& GetTint() const { return m_Tint; }
    void SetTint(const Color& c);
    bool GetRaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool v) { m_RaycastTarget = v; }

    RectTransform* GetRectTransform() const;
    /// The nearest canvas at or above this object.
    Canvas* GetCanvas() const;

    /// The geometry in local space, rebuilt when the graphic, its rectangle or the pixel density
    /// changed. pixelsPerUnit: screen pixels per local unit (anti-aliasing and glyph sizes).
    const UiMesh& GetMesh(float pixelsPerUnit);
    /// Forces the next GetMesh to rebuild.
    void SetDirty() { m_Dirty = true; }

protected:
    virtual void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) = 0;
    /// The colour to draw with: colour × tint.
    Color GetDrawColor() const;

    Color m_Color = Color::White();
    bool m_RaycastTarget = true;

private:
    Color m_Tint = Color::White();
    UiMesh m_Mesh;
    bool m_Dirty = true;
    UiRect m_MeshRect;
    float m_MeshPixelsPerUnit = 0;
};

}  // namespace engine
