// Button: clicks when the pointer goes down and comes up on it. Tints its target graphic (pressed,
// disabled) and shrinks a little while held, so a press feels physical.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
    POLYPOD_COMPONENT(Button)
public:
    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override { RefreshVisuals(); }
    void OnDisable() override;
    void Update() override;

    bool IsInteractable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    /// The graphic tinted for the pressed and disabled states (the image on the same object if unset).
    Graphic* GetTargetGraphic() const { return m_TargetGraphic.Get(); }
    bool IsPressed() const { return m_Pressed; }
    /// Clicks as if tapped (when interactable and active).
    void Press();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData&) override { m_Hovered = true; }
    void OnPointerExit(PointerEventData&) override { m_Hovered = false; }

    UiEvent<> onClick;

    Color NormalColor = Color::White();
    Color PressedColor{0.85f, 0.85f, 0.85f, 1.0f};
    Color DisabledColor{0.55f, 0.55f, 0.58f, 0.75f};
    /// Scale while held (1 = none).
    float PressScale = 0.94f;

protected:
    void RefreshVisuals();

private:
    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;
    bool m_Pressed = false, m_Hovered = false;
    Vector3 m_BaseScale{1.0f};
    float m_ScaleBlend = 0;  // 0 rest, 1 fully pressed
};

/// A button that clicks as soon as the pointer goes down on it (for controls that must react at the
/// touch). With AlsoClickOnRelease it clicks again on the ordinary release.
class PointerDownButton : public Button {
    POLYPOD_COMPONENT(PointerDownButton)
public:
    void Visit(FieldVisitor& v) override {
        Button::Visit(v);
        v("AlsoClickOnRelease", AlsoClickOnRelease);
    }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    bool AlsoClickOnRelease = false;
};

}  // namespace engine
