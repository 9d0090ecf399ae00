/*
 * Resolves anchors, pivot, anchored position and size delta into a local rectangle and a Transform
 * position. Sizes are not stored: GetRect climbs the parents recursively, while ApplyTree computes
 * them on the way down and hands each result to the children. A setter stores its value and moves
 * this object's own Transform. Children placed by this rectangle's size follow once ApplyTree or
 * their own Apply runs.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void RectTransform::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("AnchorMin", m_AnchorMin);
    v("AnchorMax", m_AnchorMax);
    v("Pivot", m_Pivot);
    v("AnchoredPosition", m_AnchoredPosition);
    v("SizeDelta", m_SizeDelta);
}

// Looks at the direct parent only, so a rectangle below a plain object counts as a root.
RectTransform* RectTransform::GetParentRect() const {
    Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::ComputeRect(const UiRect& parentRect) const {
    // With a parent 200 wide, anchors 0 and 1 and a size delta of -20, the width is 200 - 20 =
    // 180. A pivot of 0.5 then puts the left edge at -90.
    const Vector2 span = (m_AnchorMax - m_AnchorMin) * parentRect.GetSize();
    const Vector2 size = span + m_SizeDelta;
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::GetRect() const {
    const RectTransform* parent = GetParentRect();
    // A root has an empty parent rectangle, so its anchors span nothing and its size equals the
    // size delta.
    return ComputeRect(parent ? parent->GetRect() : UiRect{});
}

void RectTransform::ApplyWith(const UiRect& parentRect) {
    const Vector2 anchorMin = parentRect.GetMin() + m_AnchorMin * parentRect.GetSize();
    const Vector2 anchorMax = parentRect.GetMin() + m_AnchorMax * parentRect.GetSize();
    // The pivot picks the reference point between the anchors: with anchors at -100 and 100, a
    // pivot of 0.25 gives -50.
    const Vector2 reference = anchorMin + (anchorMax - anchorMin) * m_Pivot;
    const Vector2 local = reference + m_AnchoredPosition;
    Transform& t = GetTransform();
    const Vector3& current = t.GetLocalPosition();
    // Only x and y belong to the layout; z keeps whatever the Transform holds.
    if (current.x != local.x || current.y != local.y)
        t.SetLocalPosition({local.x, local.y, current.z});
}

void RectTransform::Apply() {
    if (const RectTransform* parent = GetParentRect())
        ApplyWith(parent->GetRect());
}

void RectTransform::ApplyTree(const UiRect& parentRect) {
    if (GetParentRect() != nullptr)
        ApplyWith(parentRect);
    // A root skips the position write above but is still sized from the rectangle passed in.
    const UiRect mine = ComputeRect(parentRect);
    for (Transform* child : GetTransform().GetChildren()) {
        GameObject& go = child->GetGameObject();
        // An inactive child is skipped together with its whole subtree.
        if (!go.IsActiveSelf())
            continue;
        if (auto* rt = go.GetComponent<RectTransform>())
            rt->ApplyTree(mine);
    }
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    m_AnchorMin = v;
    Apply();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    m_AnchorMax = v;
    Apply();
}
void RectTransform::SetPivot(const Vector2& v) {
    m_Pivot = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    m_AnchoredPosition = v;
    Apply();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    m_SizeDelta = v;
    Apply();
}

Vector2 RectTransform::GetOffsetMin() const {
    // With position 10, size delta 100 and pivot 0.5, the offsets are -40 and 60.
    return m_AnchoredPosition - m_SizeDelta * m_Pivot;
}
Vector2 RectTransform::GetOffsetMax() const {
    return m_AnchoredPosition + m_SizeDelta * (Vector2(1.0f) - m_Pivot);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    // Size and position change together so that the opposite corner stays put. Moving the minimum
    // from -40 to -20 with pivot 0.5 cuts the size delta from 100 to 80 and shifts the position
    // from 10 to 20, leaving the maximum at 60.
    const Vector2 offset = v - GetOffsetMin();
    m_SizeDelta -= offset;
    m_AnchoredPosition += offset * (Vector2(1.0f) - m_Pivot);
    Apply();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 offset = v - GetOffsetMax();
    m_SizeDelta += offset;
    m_AnchoredPosition += offset * m_Pivot;
    Apply();
}

void RectTransform::Stretch(const Vector2& offsetMin, const Vector2& offsetMax) {
    // The anchors are written directly because the offset setters below call Apply.
    m_AnchorMin = {0, 0};
    m_AnchorMax = {1, 1};
    SetOffsetMin(offsetMin);
    SetOffsetMax(offsetMax);
}

void RectTransform::SetSizeWithCurrentAnchors(bool vertical, float size) {
    const RectTransform* parent = GetParentRect();
    const Vector2 parentSize = parent ? parent->GetRect().GetSize() : Vector2(0.0f);
    const int axis = vertical ? 1 : 0;
    Vector2 delta = m_SizeDelta;
    // Solves for the delta that gives the wanted size: 150 under a 200 unit parent with anchors 0
    // and 0.5 needs 150 - 100 = 50.
    delta[axis] = size - parentSize[axis] * (m_AnchorMax[axis] - m_AnchorMin[axis]);
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const UiRect r = GetRect();
    // The matrix holds the position last written, while the rectangle above is computed afresh
    // from the anchors.
    const Matrix4x4 m = GetTransform().GetLocalToWorldMatrix();
    auto world = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0.0f, 1.0f)); };
    return {world(r.x, r.y), world(r.x, r.y + r.height), world(r.x + r.width, r.y + r.height),
            world(r.x + r.width, r.y)};
}

}  // namespace engine
