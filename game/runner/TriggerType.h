// The kinds of track item.
#pragma once

namespace game {

enum class TriggerType : int {
    Num = 0,
    Diamond = 1,
    Trap = 2,
    End = 3,
    Boss = 4,
    MoveRange = 5,
};

}  // namespace game
