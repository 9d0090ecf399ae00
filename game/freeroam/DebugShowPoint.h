// DebugShowPoint: a square spawn area of the free-roam crowd, centred on its object.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Math.h"

namespace game {

enum class DebugDrawColor { BLACK, RED, GREEN, BLUE, GAMMA, MAGENTA };
inline constexpr engine::EnumName kDebugDrawColorNames[] = {
    POLYPOD_ENUM_NAME(DebugDrawColor, BLACK), POLYPOD_ENUM_NAME(DebugDrawColor, RED),
    POLYPOD_ENUM_NAME(DebugDrawColor, GREEN), POLYPOD_ENUM_NAME(DebugDrawColor, BLUE),
    POLYPOD_ENUM_NAME(DebugDrawColor, GAMMA), POLYPOD_ENUM_NAME(DebugDrawColor, MAGENTA)};
constexpr engine::EnumNames EnumNamesOf(DebugDrawColor) {
    return {"DebugDrawColor", kDebugDrawColorNames};
}

class DebugShowPoint : public engine::Behaviour {
    POLYPOD_COMPONENT(DebugShowPoint)
public:
    /// Half-width of the area.
    float W = 0.3f;
    /// Editor display colour only.
    DebugDrawColor color = DebugDrawColor::GREEN;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("W", W);
        v("color", color);
    }

    /// The area's position plus (u, 0, w), u and w uniform in [-W, W].
    engine::Vector3 GetRandomPos() const;
};

}  // namespace game
