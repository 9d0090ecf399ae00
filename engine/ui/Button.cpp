/*
 * Turns pointer events into a pressed flag, a tint, a scale and clicks. OnPointerDown and
 * OnPointerUp set m_Pressed and the tint at once, while Update moves m_ScaleBlend towards the flag
 * frame by frame. Clicks go through Press, which checks again that the button is usable.
 */
#include "engine/ui/Button.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Button::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Interactable", m_Interactable);
    v("TargetGraphic", m_TargetGraphic);
    v("NormalColor", NormalColor);
    v("PressedColor", PressedColor);
    v("DisabledColor", DisabledColor);
    v("PressScale", PressScale);
}

void Button::Awake() {
    if (!m_TargetGraphic)
        m_TargetGraphic = GetComponent<Graphic>();
    m_BaseScale = GetTransform().GetLocalScale();
}

void Button::OnDisable() {
    m_Pressed = false;
    m_ScaleBlend = 0;
    GetTransform().SetLocalScale(m_BaseScale);
}

void Button::SetInteractable(bool interactable) {
    if (m_Interactable == interactable)
        return;
    m_Interactable = interactable;
    if (!interactable)
        m_Pressed = false;
    RefreshVisuals();
}

void Button::RefreshVisuals() {
    Graphic* g = m_TargetGraphic.Get();
    if (g == nullptr)
        return;
    g->SetTint(!m_Interactable ? DisabledColor : (m_Pressed ? PressedColor : NormalColor));
}

void Button::Update() {
    // Ease the press scale in unscaled time, so paused games still give feedback.
    const float target = m_Pressed ? 1.0f : 0.0f;
    // The exact comparison works because fmin and fmax below land on target itself.
    if (m_ScaleBlend == target)
        return;
    // A full press takes 0.08 s: a frame of 0.016 s moves the blend by 0.2, and with PressScale
    // 0.94 the scale becomes 0.988.
    const float step = Time::GetUnscaledDeltaTime() / 0.08f;
    m_ScaleBlend = target > m_ScaleBlend ? std::fmin(target, m_ScaleBlend + step)
                                         : std::fmax(target, m_ScaleBlend - step);
    GetTransform().SetLocalScale(m_BaseScale * LerpUnclamped(1.0f, PressScale, m_ScaleBlend));
}

void Button::Press() {
    if (!m_Interactable || !IsActiveAndEnabled())
        return;
    Audio::PlayButtonClick();
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!m_Interactable)
        return;
    // Taken only at rest; in mid-ease the shrunken scale would become the base, and quick taps
    // would shrink the button for good.
    if (m_ScaleBlend == 0)
        m_BaseScale = GetTransform().GetLocalScale();
    m_Pressed = true;
    RefreshVisuals();
}

void Button::OnPointerUp(PointerEventData&) {
    m_Pressed = false;
    RefreshVisuals();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!m_Interactable) {
        Audio::PlayButtonRefused();
        return;
    }
    Press();
}

void PointerDownButton::OnPointerDown(PointerEventData& e) {
    Button::OnPointerDown(e);
    // A button that is not interactable stays silent here, as Press returns without the refused
    // sound.
    Press();
}

void PointerDownButton::OnPointerClick(PointerEventData& e) {
    if (AlsoClickOnRelease)
        Button::OnPointerClick(e);
}

}  // namespace engine
