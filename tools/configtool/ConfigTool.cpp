/*
 * Loads four tab-separated upgrade tables into one GameConfigurations and writes finished bytes to
 * disk. ReadTables first refuses a folder holding a .tsv file it doesn't know, then runs ReadTable
 * once per table, with a helper function that turns a cell row into a typed record. Failures come
 * back as false plus a text in error, and the first one ends the work. The caller's output is
 * assigned after all four tables have passed.
 */
#include "tools/configtool/ConfigTool.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/data/DataTable.h"
#include "game/data/GameConfigurationsHelper.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

constexpr size_t kUpgradeRows = 36;  // levels 0 to 35
constexpr size_t kLevelRows = 30;

// Runs build on each parsed row and appends the result to out, which may hold part of a table when
// this returns false. A DataRowError thrown by build becomes an error text with the file and line
// in front.
template <class Row>
bool ReadTable(const fs::path& file, size_t minRows, const std::function<Row(game::DataRow&)>& build,
               std::vector<Row>& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    game::DataTable table(text.str());
    out.clear();
    for (size_t i = 0; i < table.Rows.size(); ++i) {
        std::string where = file.string() + ":" + std::to_string(table.LineNumbers[i]) + ": ";
        try {
            Row row = build(table.Rows[i]);
            // Must come after build, which moves the pull index as it takes cells. An index of 4
            // on a row of 5 cells means one cell was left over.
            if (static_cast<size_t>(table.Rows[i].m_iPullIndex) != table.Rows[i].Count()) {
                error = where + "more cells than the row has fields";
                return false;
            }
            // out.size() is the position of this row because it isn't appended yet, so Lv has to
            // run 0, 1, 2 without gaps, repeats or reordering.
            if (row.Lv != static_cast<int>(out.size())) {
                error = where + "Lv " + std::to_string(row.Lv) + " is not the row's position " +
                        std::to_string(out.size());
                return false;
            }
            out.push_back(row);
        } catch (const game::DataRowError& e) {
            error = where + e.what();
            return false;
        }
    }
    if (out.size() < minRows) {
        error = file.string() + ": " + std::to_string(out.size()) + " rows, needs at least " +
                std::to_string(minRows);
        return false;
    }
    return true;
}

}  // namespace

bool ConfigTool::ReadTables(const std::string& folder, game::GameConfigurations& out, std::string& error) {
    fs::path dir(folder);
    std::error_code ec;
    // Given ec, a folder that cannot be opened yields an empty range instead of throwing, so ec is
    // tested after the loop.
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".tsv")
            continue;
        std::string name = e.path().stem().string();
        if (name != "LevelData" && name != "NumData" && name != "SpeedData" && name != "WidthData") {
            error = e.path().string() + ": not one of the tables (LevelData, NumData, SpeedData, WidthData)";
            return false;
        }
    }
    if (ec) {
        error = folder + ": " + ec.message();
        return false;
    }
    // Filled locally so that a failure in a later table leaves the caller's out as it was.
    game::GameConfigurations c;
    using H = game::GameConfigurationsHelper;
    if (!ReadTable<game::LevelData>(dir / "LevelData.tsv", kLevelRows, H::GetLevelData, c.m_LevelData,
                                    error) ||
        !ReadTable<game::NumData>(dir / "NumData.tsv", kUpgradeRows, H::GetNumData, c.m_NumData, error) ||
        !ReadTable<game::SpeedData>(dir / "SpeedData.tsv", kUpgradeRows, H::GetSpeedData, c.m_SpeedData,
                                    error) ||
        !ReadTable<game::WidthData>(dir / "WidthData.tsv", kUpgradeRows, H::GetWidthData, c.m_WidthData,
                                    error)) {
        return false;
    }
    out = std::move(c);
    return true;
}

bool ConfigTool::WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
    fs::path target(path);
    std::error_code ec;
    // A bare file name has no parent folder to create.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target, so the rename stays within one folder.
    fs::path temp = target;
    temp += ".tmp";
    {
        // The inner scope closes this stream before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = temp.string() + ": cannot write";
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace tools
