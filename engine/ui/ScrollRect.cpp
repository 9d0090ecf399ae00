/*
 * Scrolls by changing the content's anchored position, from drags, from coasting in LateUpdate, or
 * from a requested normalized position. The normalized position is not stored but derived from the
 * viewport rectangle and the content's current span. OnBeginDrag records the start that OnDrag
 * measures against, and LateUpdate turns the content's movement between frames into the velocity
 * used after release.
 */
#include "engine/ui/ScrollRect.h"
#include "engine/core/GameObject.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void ScrollRect::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Content", Content);
    v("Viewport", Viewport);
    v("Vertical", Vertical);
    v("Horizontal", Horizontal);
    v("Inertia", Inertia);
    v("DecelerationRate", DecelerationRate);
}

RectTransform* ScrollRect::GetViewRect() const {
    // Without a viewport set, the scroll view's own rectangle serves as one.
    return Viewport ? Viewport.Get() : GetComponent<RectTransform>();
}

Vector2 ScrollRect::ContentSpan() const {
    // Content must be set. Applying first matters because the y read next comes from the
    // Transform, which may lag behind a parent's change of size.
    Content->Apply();
    const float y = Content->GetTransform().GetLocalPosition().y;
    const UiRect r = Content->GetRect();
    return {y + r.y, y + r.y + r.height};
}

float ScrollRect::GetVerticalNormalizedPosition() const {
    const RectTransform* view = GetViewRect();
    if (!Content || view == nullptr)
        return 1.0f;
    const UiRect vr = view->GetRect();
    const Vector2 span = ContentSpan();
    const float scrollable = (span.y - span.x) - vr.height;
    if (scrollable <= 0)
        return 1.0f;
    // With a viewport from -100 to 100 and content from -300 to 100, the scrollable length is 200
    // and the result (-100 + 300) / 200 = 1, the top. The result is not clamped, which
    // ClampContent relies on.
    return (vr.y - span.x) / scrollable;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* view = GetViewRect();
    if (!Content || view == nullptr)
        return;
    value = Clamp01(value);
    const UiRect vr = view->GetRect();
    const Vector2 span = ContentSpan();
    const float scrollable = (span.y - span.x) - vr.height;
    // Content that fits is aligned by its top edge. Otherwise, with the viewport from -100 to 100
    // and content from -300 to 100, value 0 gives a delta of 200, bringing the bottom to -100.
    const float delta = scrollable <= 0 ? (vr.y + vr.height) - span.y : (vr.y - value * scrollable) - span.x;
    if (std::fabs(delta) < 1e-5f)
        return;
    Vector2 p = Content->GetAnchoredPosition();
    p.y += delta;
    Content->SetAnchoredPosition(p);
    onValueChanged.Invoke(GetVerticalNormalizedPosition());
}

void ScrollRect::ClampContent() {
    const float n = GetVerticalNormalizedPosition();
    if (n < 0.0f || n > 1.0f) {
        // The setter clamps the value, so passing the overshot one lands on the nearer end. The
        // vertical speed is dropped so coasting does not push on against it.
        SetVerticalNormalizedPosition(n);
        m_Velocity.y = 0;
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = GetViewRect();
    if (!Content || view == nullptr)
        return;
    // From the press point, so the content stays under the finger past the drag threshold.
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.pressPosition);
    if (!local)
        return;
    m_Dragging = true;
    m_DragStartPointer = *local;
    m_DragStartContent = Content->GetAnchoredPosition();
    m_Velocity = {0, 0};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = GetViewRect();
    // The flag stays false when the press could not be mapped to the viewport, so such a drag is
    // ignored.
    if (!m_Dragging || !Content || view == nullptr)
        return;
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position);
    if (!local)
        return;
    // Measured from the drag's start rather than the last event, so a pointer that went past the
    // end must come back before the content moves again.
    const Vector2 delta = *local - m_DragStartPointer;
    Vector2 p = m_DragStartContent;
    if (Horizontal)
        p.x += delta.x;
    if (Vertical)
        p.y += delta.y;
    Content->SetAnchoredPosition(p);
    ClampContent();
    onValueChanged.Invoke(GetVerticalNormalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    m_Dragging = false;
}

void ScrollRect::LateUpdate() {
    if (!Content)
        return;
    // Unscaled time keeps the scroll view moving when game time is slowed or paused.
    const float dt = Time::GetUnscaledDeltaTime();
    if (dt <= 0)
        return;
    const Vector2 position = Content->GetAnchoredPosition();
    if (m_Dragging) {
        const Vector2 v = (position - m_PreviousContent) / dt;
        // Blends the new speed in gradually: a 0.02 second frame has a weight of 0.2, which evens
        // out jitter before release.
        m_Velocity = Lerp(Vector3(m_Velocity, 0), Vector3(v, 0), std::fmin(1.0f, dt * 10.0f));
    } else if (Inertia && glm::length(m_Velocity) > 1.0f) {
        // The exponent makes the decay independent of frame rate: at a rate of 0.135, half a
        // second keeps about 37% of the speed.
        m_Velocity *= std::pow(DecelerationRate, dt);
        Vector2 p = position;
        if (Horizontal)
            p.x += m_Velocity.x * dt;
        if (Vertical)
            p.y += m_Velocity.y * dt;
        Content->SetAnchoredPosition(p);
        ClampContent();
        onValueChanged.Invoke(GetVerticalNormalizedPosition());
    } else {
        m_Velocity = {0, 0};
    }
    // Stored on idle frames too, so the first frame of a drag has a current position to compare
    // with.
    m_PreviousContent = Content->GetAnchoredPosition();
}

}  // namespace engine
