/*
 * Walks the text line by line and turns the lines that carry data into DataRows. Rows and
 * LineNumbers grow together, so the same index in both refers to the same line.
 */
#include "game/data/DataTable.h"

namespace game {

DataTable::DataTable(std::string_view text) {
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++lineNumber;
        // One past the size ends the loop after a last line without a newline.
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;

        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos)
            continue;  // blank, including a lone CR of a CRLF file
        size_t last = line.find_last_not_of(" \t\r");
        std::string_view trimmed = line.substr(first, last - first + 1);
        if (trimmed.starts_with("//"))
            continue;
        Rows.emplace_back(trimmed);
        // Skipped lines still count: a comment, a blank line and then a data line give one row
        // numbered 3.
        LineNumbers.push_back(lineNumber);
    }
}

}  // namespace game
