// The kinds of track item.
#pragma once

#include "engine/core/EnumNames.h"

namespace game {

// Values are written out one by one, and the name table below has one entry for each enumerator,
// so a kind added here needs its line in kTriggerTypeNames as well.
enum class TriggerType : int {
    Num = 0,
    Diamond = 1,
    Trap = 2,
    End = 3,
    Boss = 4,
    MoveRange = 5,
};
inline constexpr engine::EnumName kTriggerTypeNames[] = {
    POLYPOD_ENUM_NAME(TriggerType, Num),  POLYPOD_ENUM_NAME(TriggerType, Diamond),
    POLYPOD_ENUM_NAME(TriggerType, Trap), POLYPOD_ENUM_NAME(TriggerType, End),
    POLYPOD_ENUM_NAME(TriggerType, Boss), POLYPOD_ENUM_NAME(TriggerType, MoveRange)};
constexpr engine::EnumNames EnumNamesOf(TriggerType) {
    return {"TriggerType", kTriggerTypeNames};
}

}  // namespace game
