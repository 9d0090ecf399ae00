// RectTransform: the UI rectangle beside an object's Transform. Anchors (fractions of the parent
// rectangle), a pivot, an anchored position and a size delta define the rectangle; it writes the
// Transform's local position, so world corners follow the usual hierarchy.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
    Vector2 GetMin() const { return {x, y}; }
    Vector2 GetMax() const { return {x + width, y + height}; }
    Vector2 GetSize() const { return {width, height}; }
    Vector2 GetCenter() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

class RectTransform final : public Component {
    POLYPOD_COMPONENT(RectTransform)
public:
    void Visit(FieldVisitor& v) override;
    void Awake() override { Apply(); }

    const Vector2& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2& GetPivot() const { return m_Pivot; }
    /// The pivot's position relative to the anchors' reference point, in parent units.
    const Vector2& GetAnchoredPosition() const { return m_AnchoredPosition; }
    /// The size minus the size the anchors span.
    const Vector2& GetSizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    /// Offsets of the lower-left / upper-right corner from their anchors.
    Vector2 GetOffsetMin() const;
    Vector2 GetOffsetMax() const;
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    /// Stretches to the parent's rectangle with the given corner offsets.
    void Stretch(const Vector2& offsetMin = {0, 0}, const Vector2& offsetMax = {0, 0});
    void SetSizeWithCurrentAnchors(bool vertical, float size);

    /// The rectangle in local space (origin at the pivot).
    UiRect GetRect() const;
    /// Lower-left, upper-left, upper-right, lower-right in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// The parent's RectTransform, or nullptr for a root rectangle (a canvas or a free rectangle).
    RectTransform* GetParentRect() const;

    /// Writes the Transform's local position from the parent's current rectangle (a root rectangle
    /// leaves its Transform alone). Setters call it; the UI layout pass refreshes every frame.
    void Apply();
    /// Applies with a known parent rectangle and descends into child rectangles (the layout pass).
    void ApplyTree(const UiRect& parentRect);

private:
    UiRect ComputeRect(const UiRect& parentRect) const;
    void ApplyWith(const UiRect& parentRect);

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_AnchoredPosition{0.0f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
};

}  // namespace engine
