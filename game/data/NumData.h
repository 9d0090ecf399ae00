// One row of the tentacle-count upgrade (item 1) table: the effect at a level and the price of the next one.
#pragma once

namespace game {

struct NumData {
    /// The level the row describes; documentation only, rows are found by position.
    int Lv = 0;
    float Value = 0;
    /// Money needed to buy the next level from this one.
    float Consume = 0;

    NumData Clone() const { return *this; }
};

}  // namespace game
