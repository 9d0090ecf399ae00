// CanvasScaler: scales a root canvas so a layout made for a reference resolution fits the screen,
// matching its width, its height or a blend (0 = width, 1 = height, blended in log space), or
// expanding so the whole reference rectangle stays on screen whatever the shape.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Math.h"

namespace engine {

enum class ScreenMatchMode {
    MatchWidthOrHeight = 0,
    /// The smaller of the width and height scales: the canvas is never smaller than the reference.
    Expand = 1,
    /// The larger: the canvas is never bigger than the reference.
    Shrink = 2,
};
inline constexpr EnumName kScreenMatchModeNames[] = {POLYPOD_ENUM_NAME(ScreenMatchMode, MatchWidthOrHeight),
                                                     POLYPOD_ENUM_NAME(ScreenMatchMode, Expand),
                                                     POLYPOD_ENUM_NAME(ScreenMatchMode, Shrink)};
constexpr EnumNames EnumNamesOf(ScreenMatchMode) {
    return {"ScreenMatchMode", kScreenMatchModeNames};
}

class CanvasScaler final : public Behaviour {
    POLYPOD_COMPONENT(CanvasScaler)
public:
    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("ReferenceResolution", ReferenceResolution);
        v("MatchWidthOrHeight", MatchWidthOrHeight);
        v("ScreenMatchMode", MatchMode);
    }
    /// Screen pixels per canvas unit for a screen of the given size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

    Vector2 ReferenceResolution{1080.0f, 1920.0f};
    float MatchWidthOrHeight = 0.0f;
    ScreenMatchMode MatchMode = ScreenMatchMode::MatchWidthOrHeight;
};

}  // namespace engine
