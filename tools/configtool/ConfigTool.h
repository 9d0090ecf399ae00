// Reads the upgrade tables (content/tables/*.tsv) into GameConfigurations and checks them.
#pragma once

#include <string>

#include "game/data/GameConfigurations.h"

namespace tools {

class ConfigTool {
public:
    /// Reads LevelData.tsv, NumData.tsv, SpeedData.tsv and WidthData.tsv from folder. Every row's
    /// Lv must equal its position; each upgrade table needs 36 rows, the level table 30. On the
    /// first fault returns false with "file:line: reason" in error.
    static bool ReadTables(const std::string& folder, game::GameConfigurations& out, std::string& error);
    /// Writes bytes to path through a temporary file, so a failed write never leaves half a file.
    static bool WriteFile(const std::string& path, const std::string& bytes, std::string& error);
};

}  // namespace tools
