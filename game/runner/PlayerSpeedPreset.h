// The stored speed preset of the runner avatar.
#pragma once

#include "engine/core/EnumNames.h"

namespace game {

// Gives each speed choice a fixed integer value and pairs it with a name table, which EnumNamesOf
// returns by overload on the enum type. A new enumerator needs its own entry in that table.
enum class PlayerSpeedPreset : int {
    Slow = 0,
    Medium = 1,
    Fast = 2,
    Custom = 3,
};
inline constexpr engine::EnumName kPlayerSpeedPresetNames[] = {
    POLYPOD_ENUM_NAME(PlayerSpeedPreset, Slow), POLYPOD_ENUM_NAME(PlayerSpeedPreset, Medium),
    POLYPOD_ENUM_NAME(PlayerSpeedPreset, Fast), POLYPOD_ENUM_NAME(PlayerSpeedPreset, Custom)};
constexpr engine::EnumNames EnumNamesOf(PlayerSpeedPreset) {
    return {"PlayerSpeedPreset", kPlayerSpeedPresetNames};
}

}  // namespace game
