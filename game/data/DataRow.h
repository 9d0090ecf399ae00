// One line of a tab-separated table: its cells and a cursor that pulls them in order.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

/// Thrown by a pull that runs past the last cell or cannot convert its cell.
class DataRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataRow {
public:
    /// Splits at every tab, keeping empty cells.
    explicit DataRow(std::string_view line);

    size_t Count() const { return m_Cells.size(); }
    const std::string& operator[](size_t i) const { return m_Cells[i]; }

    /// The cell at the cursor; the cursor moves on by one.
    const std::string& Pull();
    int PullInt();
    float PullFloat();
    double PullDouble();
    uint8_t PullByte();
    int64_t PullLong();
    uint64_t PullULong();
    /// An int; any non-zero value is true.
    bool PullBool();
    /// The cell as the name of one of the given values.
    template <class E>
    E PullEnum(const std::vector<std::pair<std::string_view, E>>& names) {
        const std::string& cell = Pull();
        for (const auto& [name, value] : names) {
            if (name == cell)
                return value;
        }
        throw DataRowError("cell " + std::to_string(m_iPullIndex) + " '" + cell + "' names no value");
    }
    /// Comma-separated lists.
    std::vector<int> PullIntArray();
    std::vector<uint32_t> PullUIntArray();
    std::vector<uint64_t> PullULongArray();
    std::vector<float> PullFloatArray();
    std::vector<std::string> PullStringArray();

    int m_iPullIndex = 0;

private:
    std::vector<std::string> m_Cells;
};

}  // namespace game
