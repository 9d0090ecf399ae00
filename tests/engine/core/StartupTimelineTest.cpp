// The start-up line: phases in the order they first happened, given once, and only once the
// start-up has finished.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/core/StartupTimeline.h"

namespace engine {
namespace {

TEST(StartupTimelineTest, OneLineOnceAfterTheEndWithEachPhaseAtItsFirstMark) {
    StartupTimeline::Mark("main");
    StartupTimeline::Mark("window");
    EXPECT_EQ(StartupTimeline::TakeLine("shown"), "") << "not finished yet";
    StartupTimeline::Mark("main");  // a second mark of a phase is not a new phase
    StartupTimeline::Finish("main panel");
    const std::string line = StartupTimeline::TakeLine("shown");
    EXPECT_TRUE(std::regex_match(
        line, std::regex("start-up: main 0 ms, window [0-9]+ ms, main panel [0-9]+ ms, shown [0-9]+ ms")))
        << line;
    EXPECT_EQ(StartupTimeline::TakeLine("shown"), "") << "logged once a process";
}

}  // namespace
}  // namespace engine
