// SafeArea: keeps a rectangle clear of the notch and the home bar. Inset stretches it over its
// parent less the screen's safe-area insets (the parent spans the screen); Bleed undoes a parent's
// inset so a backdrop still reaches the screen's edges; Shift moves a rectangle anchored to an edge
// of the screen away from that edge by its inset. Refreshed by the layout pass each frame.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Math.h"

namespace engine {

class RectTransform;

enum class SafeAreaMode { Inset = 0, Bleed = 1, Shift = 2 };
inline constexpr EnumName kSafeAreaModeNames[] = {POLYPOD_ENUM_NAME(SafeAreaMode, Inset),
                                                  POLYPOD_ENUM_NAME(SafeAreaMode, Bleed),
                                                  POLYPOD_ENUM_NAME(SafeAreaMode, Shift)};
constexpr EnumNames EnumNamesOf(SafeAreaMode) {
    return {"SafeAreaMode", kSafeAreaModeNames};
}

class SafeArea final : public Behaviour {
    POLYPOD_COMPONENT(SafeArea)
public:
    ~SafeArea() override;
    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Mode", Mode);
    }
    void OnEnable() override;
    void OnDisable() override;

    /// Writes the rectangle's anchors and offsets from the current insets and canvas scale.
    void Refresh();
    /// Refreshes every enabled safe area (the layout pass calls it before laying out).
    static void RefreshAll();

    SafeAreaMode Mode = SafeAreaMode::Inset;

private:
    void ShiftFromEdges(RectTransform& rect, const Vector2& low, const Vector2& high);

    bool m_HasAuthored = false;
    Vector2 m_Authored{0.0f};  // the anchored position as laid out, before any shift
};

}  // namespace engine
