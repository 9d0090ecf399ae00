/*
 * Splits a table line into cells and converts them one by one to typed values. The typed pulls
 * take their text from Pull, which moves the shared cursor, so a caller must pull in column order.
 * Numbers go through one strict parser, and lists are split at commas and parsed piece by piece.
 * Failures surface as DataRowError; after a failed conversion the cursor already stands past the
 * bad cell.
 */
#include "game/data/DataRow.h"

#include <charconv>
#include <limits>

namespace game {

namespace {

// Returns one part more than there are separators: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// Invariant parse of the whole text (surrounding blanks and a leading '+' allowed, like the
// platform parsers the tables were first written for); anything left over is an error.
template <class T>
T Parse(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r");
    size_t last = text.find_last_not_of(" \t\r");
    std::string_view core =
        first == std::string_view::npos ? std::string_view{} : text.substr(first, last - first + 1);
    // std::from_chars does not accept a leading '+', so it is removed here and "+5" reads as 5.
    if (!core.empty() && core.front() == '+')
        core.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(core.data(), core.data() + core.size(), value);
    // Three ways to fail: nothing but blanks, a value that is no number or out of range for T, and
    // leftover text, as in "12abc", where parsing stops after 12.
    if (core.empty() || ec != std::errc{} || end != core.data() + core.size()) {
        throw DataRowError("'" + std::string(text) + "' is not a valid number");
    }
    return value;
}

// An empty cell is an error, not an empty list, because Split yields one empty piece that Parse
// refuses. A trailing comma fails the same way.
template <class T>
std::vector<T> ParseList(const std::string& cell) {
    std::vector<T> values;
    for (const std::string& piece : Split(cell, ','))
        values.push_back(Parse<T>(piece));
    return values;
}

}  // namespace

DataRow::DataRow(std::string_view line) : m_Cells(Split(line, '\t')) {}

const std::string& DataRow::Pull() {
    // The index is 0-based but the message counts from 1: a fourth pull on three cells reports
    // cell 4.
    if (m_iPullIndex < 0 || static_cast<size_t>(m_iPullIndex) >= m_Cells.size()) {
        throw DataRowError("pull of cell " + std::to_string(m_iPullIndex + 1) + " of a row with " +
                           std::to_string(m_Cells.size()) + " cells");
    }
    return m_Cells[static_cast<size_t>(m_iPullIndex++)];
}

int DataRow::PullInt() {
    return Parse<int>(Pull());
}
float DataRow::PullFloat() {
    return Parse<float>(Pull());
}
double DataRow::PullDouble() {
    return Parse<double>(Pull());
}
uint8_t DataRow::PullByte() {
    // Parsed as unsigned and then range-checked, so 255 passes, while 256 and -1 both throw
    // instead of wrapping.
    unsigned value = Parse<unsigned>(Pull());
    if (value > std::numeric_limits<uint8_t>::max())
        throw DataRowError(std::to_string(value) + " is not a byte");
    return static_cast<uint8_t>(value);
}
int64_t DataRow::PullLong() {
    return Parse<int64_t>(Pull());
}
uint64_t DataRow::PullULong() {
    return Parse<uint64_t>(Pull());
}
bool DataRow::PullBool() {
    return PullInt() != 0;
}
std::vector<int> DataRow::PullIntArray() {
    return ParseList<int>(Pull());
}
std::vector<uint32_t> DataRow::PullUIntArray() {
    return ParseList<uint32_t>(Pull());
}
std::vector<uint64_t> DataRow::PullULongArray() {
    return ParseList<uint64_t>(Pull());
}
std::vector<float> DataRow::PullFloatArray() {
    return ParseList<float>(Pull());
}
// Pieces are kept as they are, blanks included; an empty cell gives a list with one empty string.
std::vector<std::string> DataRow::PullStringArray() {
    return Split(Pull(), ',');
}

}  // namespace game
