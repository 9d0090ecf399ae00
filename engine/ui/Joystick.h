// Joystick: an on-screen stick. Pressing and dragging inside its area moves the knob; the value is
// the knob's offset over the area's radius, of length at most 1, and (0, 0) once released. The
// value-changed event fires on every physics step, so steering can run there.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Joystick : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
    POLYPOD_COMPONENT(Joystick)
public:
    void Visit(FieldVisitor& v) override;
    void OnDisable() override { Release(); }
    void FixedUpdate() override { onValueChanged.Invoke(m_Value); }

    Vector2 GetValue() const { return m_Value; }
    float GetHorizontal() const { return m_Value.x; }
    float GetVertical() const { return m_Value.y; }
    bool IsHeld() const { return m_Held; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool DragsImmediately() const override { return true; }

    /// Called with the value on every physics step.
    UiEvent<Vector2> onValueChanged;

    Ref<RectTransform> Handle;
    /// How far the knob travels, as a fraction of the area's radius.
    float HandleRange = 1.0f;
    /// Values shorter than this read as zero.
    float DeadZone = 0.0f;

private:
    void MoveTo(const Vector2& screenPoint);
    void Release();

    Vector2 m_Value{0.0f};
    bool m_Held = false;
};

}  // namespace engine
