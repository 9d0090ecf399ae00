// The decoded configuration tables: per-level upgrade values and prices.
#pragma once

#include <vector>

#include "game/data/LevelData.h"
#include "game/data/NumData.h"
#include "game/data/SpeedData.h"
#include "game/data/WidthData.h"

namespace game {

/// Rows are looked up by position: the row of an upgrade at level Lv is element Lv.
struct GameConfigurations {
    std::vector<LevelData> m_LevelData;
    std::vector<NumData> m_NumData;
    std::vector<SpeedData> m_SpeedData;
    std::vector<WidthData> m_WidthData;
};

}  // namespace game
