// A tab-separated table: one DataRow per line that is neither empty nor a "//" comment.
#pragma once

#include <string_view>
#include <vector>

#include "game/data/DataRow.h"

namespace game {

class DataTable {
public:
    explicit DataTable(std::string_view text);

    std::vector<DataRow> Rows;
    /// The 1-based line number of each row in the text, for error messages.
    std::vector<int> LineNumbers;
};

}  // namespace game
