/*
 * Turns pointer positions into a stick value and a knob position. Press and drag both go through
 * MoveTo, and release or disabling resets both; listeners get the value from FixedUpdate, not from
 * here.
 */
#include "engine/ui/Joystick.h"
#include "engine/core/GameObject.h"

#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Joystick::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Handle", Handle);
    v("HandleRange", HandleRange);
    v("DeadZone", DeadZone);
}

void Joystick::OnPointerDown(PointerEventData& e) {
    m_Held = true;
    MoveTo(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    // After a release or disable, drags are ignored until the next press.
    if (m_Held)
        MoveTo(e.position);
}

void Joystick::OnPointerUp(PointerEventData&) {
    Release();
}

void Joystick::MoveTo(const Vector2& screenPoint) {
    const auto* area = GetComponent<RectTransform>();
    if (area == nullptr)
        return;
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint);
    if (!local)
        return;
    const UiRect r = area->GetRect();
    const Vector2 radius = r.GetSize() * 0.5f;
    if (radius.x <= 0 || radius.y <= 0)
        return;
    // Each axis is divided by its own half-size. In a 200 by 100 area, a point (50, 50) from the
    // centre gives (0.5, 1), length about 1.12, scaled back to about (0.45, 0.89).
    Vector2 value = (*local - r.GetCenter()) / radius;
    const float length = glm::length(value);
    if (length > 1.0f)
        value /= length;
    // The dead zone zeroes only the reported value; the knob still follows the pointer.
    m_Value = glm::length(value) < DeadZone ? Vector2(0.0f) : value;
    if (Handle)
        Handle->SetAnchoredPosition(value * radius * HandleRange);
}

void Joystick::Release() {
    m_Held = false;
    m_Value = {0, 0};
    if (Handle)
        Handle->SetAnchoredPosition({0, 0});
}

}  // namespace engine
