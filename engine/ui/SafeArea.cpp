/*
 * Fits a rectangle to the screen's safe area by rewriting its anchors and offsets, or just its
 * anchored position in Shift mode. Enabling and disabling add and remove the component from the
 * shared list behind RefreshAll.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/LayoutFitters.h"

namespace engine {

using Fitters = detail::LayoutFitters<SafeArea>;

SafeArea::~SafeArea() {
    Fitters::Remove(this);
}

void SafeArea::OnEnable() {
    Fitters::Add(this);
}

void SafeArea::OnDisable() {
    Fitters::Remove(this);
}

void SafeArea::Refresh() {
    auto* rect = GetComponent<RectTransform>();
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    if (rect == nullptr || canvas == nullptr)
        return;
    // Insets are in pixels and offsets in canvas units: 90 pixels at scale 3 become 30 units. The
    // floor prevents division by zero.
    const float scale = std::max(1e-4f, canvas->GetScaleFactor());
    const ScreenInsets& in = Screen::GetSafeAreaInsets();
    const Vector2 low = Vector2(static_cast<float>(in.left), static_cast<float>(in.bottom)) / scale;
    const Vector2 high = Vector2(static_cast<float>(in.right), static_cast<float>(in.top)) / scale;
    if (Mode == SafeAreaMode::Shift) {
        ShiftFromEdges(*rect, low, high);
        return;
    }
    // For insets of 30 at both ends, Inset yields offsets 30 and -30, pulling the corners inward;
    // Bleed yields -30 and 30, pushing them outward.
    const float sign = Mode == SafeAreaMode::Inset ? 1.0f : -1.0f;
    const Vector2 offsetMin = sign * low;
    const Vector2 offsetMax = -sign * high;
    if (rect->GetAnchorMin() != Vector2(0.0f) || rect->GetAnchorMax() != Vector2(1.0f) ||
        rect->GetOffsetMin() != offsetMin || rect->GetOffsetMax() != offsetMax)
        rect->Stretch(offsetMin, offsetMax);
}

void SafeArea::ShiftFromEdges(RectTransform& rect, const Vector2& low, const Vector2& high) {
    // The unshifted position is captured once, so repeated refreshes start from it and the shift
    // does not add up.
    if (!m_HasAuthored) {
        m_Authored = rect.GetAnchoredPosition();
        m_HasAuthored = true;
    }
    Vector2 shift{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        // Only an axis with both anchors at one screen edge moves; a centred or stretched axis
        // keeps a zero shift.
        if (rect.GetAnchorMax()[axis] <= 0.0f)
            shift[axis] = low[axis];
        else if (rect.GetAnchorMin()[axis] >= 1.0f)
            shift[axis] = -high[axis];
    }
    if (rect.GetAnchoredPosition() != m_Authored + shift)
        rect.SetAnchoredPosition(m_Authored + shift);
}

void SafeArea::RefreshAll() {
    Fitters::RefreshAll();
}

}  // namespace engine
