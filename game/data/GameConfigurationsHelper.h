// Builds configuration rows from text rows: Lv as int, Value as float, then Consume as float.
#pragma once

#include "game/data/DataRow.h"
#include "game/data/LevelData.h"
#include "game/data/NumData.h"
#include "game/data/SpeedData.h"
#include "game/data/WidthData.h"

namespace game {

class GameConfigurationsHelper {
public:
    /// Each pulls from the row's cursor; a missing or malformed cell throws DataRowError.
    static LevelData GetLevelData(DataRow& row);
    static NumData GetNumData(DataRow& row);
    static SpeedData GetSpeedData(DataRow& row);
    static WidthData GetWidthData(DataRow& row);
};

}  // namespace game
