// Every log entry is one line: text taken from saves or content cannot forge a line of its own,
// and a very long text is cut with a marker.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace engine::testing {
namespace {

class LogTest : public EngineTest {};

TEST_F(LogTest, ControlCharactersAreEscapedSoAnEntryStaysOneLine) {
    struct Case {
        std::string text;
        std::string logged;
    } cases[] = {
        {"save: cannot read k\nE save: FORGED", "save: cannot read k\\nE save: FORGED"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {std::string("nul\0bell\a esc\x1b[31m del\x7f", 23), "nul\\x00bell\\x07 esc\\x1b[31m del\\x7f"},
        {"关卡 5 · ok", "关卡 5 · ok"},  // UTF-8 passes untouched
    };
    for (const Case& c : cases) {
        Log::ClearCaptured();
        Log::Error(c.text);
        ASSERT_EQ(Log::GetCaptured().size(), 1u);
        EXPECT_EQ(Log::GetCaptured()[0].text, c.logged);
    }
}

TEST_F(LogTest, VeryLongTextIsCutWithAMarkerAndNeverInsideACharacter) {
    const std::string longText = "x" + std::string(Log::kMaxLineBytes * 3, 'y');
    Log::Info(longText);
    const std::string& line = Log::GetCaptured().back().text;
    EXPECT_EQ(line.substr(0, Log::kMaxLineBytes), longText.substr(0, Log::kMaxLineBytes));
    EXPECT_NE(line.find("[... cut, " + std::to_string(longText.size()) + " bytes in all]"),
              std::string::npos);
    EXPECT_LT(line.size(), Log::kMaxLineBytes + 64);

    // Three-byte characters across the cut: the line holds whole characters only.
    std::string wide;
    while (wide.size() <= Log::kMaxLineBytes)
        wide += "关";
    Log::Info("a" + wide);
    const std::string& cut = Log::GetCaptured().back().text;
    const size_t body = cut.find(" [... cut");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ((body - 1) % 3, 0u);
}

}  // namespace
}  // namespace engine::testing
