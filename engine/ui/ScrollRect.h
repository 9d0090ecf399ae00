// ScrollRect: a vertical scroll view. Dragging moves the content inside the viewport (clipped by a
// RectMask2D on the viewport), with inertia after release; the vertical normalized position is 1
// with the content's top at the viewport's top and 0 with its bottom at the viewport's bottom.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Behaviour, public IDragHandler {
    POLYPOD_COMPONENT(ScrollRect)
public:
    void Visit(FieldVisitor& v) override;
    void LateUpdate() override;

    float GetVerticalNormalizedPosition() const;
    /// Moves the content so the position (clamped to [0, 1]) shows; content shorter than the
    /// viewport stays at the top.
    void SetVerticalNormalizedPosition(float value);
    Vector2 GetVelocity() const { return m_Velocity; }
    void StopMovement() { m_Velocity = {0, 0}; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    UiEvent<float> onValueChanged;

    Ref<RectTransform> Content;
    Ref<RectTransform> Viewport;
    bool Vertical = true;
    bool Horizontal = false;
    bool Inertia = true;
    /// Fraction of the speed kept after one second of coasting.
    float DecelerationRate = 0.135f;

private:
    RectTransform* GetViewRect() const;
    /// The content's vertical extent in viewport-local units: (bottom, top).
    Vector2 ContentSpan() const;
    void ClampContent();

    bool m_Dragging = false;
    Vector2 m_DragStartPointer{0.0f};
    Vector2 m_DragStartContent{0.0f};
    Vector2 m_Velocity{0.0f};
    Vector2 m_PreviousContent{0.0f};
};

}  // namespace engine
