// One row of the per-level table (shipped with the tables; the game does not consult it).
#pragma once

namespace game {

struct LevelData {
    int Lv = 0;
    float Value = 0;

    LevelData Clone() const { return *this; }
};

}  // namespace game
