// The start-up line: phases in the order they first happened, given once, and only once the
// start-up has finished.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/StartupTimeline.h"

namespace engine {
namespace {

// The phase names of a line "start-up: a 1 ms, b 23 ms; slowest frame ...", each checked to carry whole
// milliseconds.
std::vector<std::string> Phases(const std::string& line) {
    const std::string head = "start-up: ";
    std::vector<std::string> names;
    if (line.rfind(head, 0) != 0)
        return names;
    std::stringstream rest(line.substr(head.size(), line.find(';') - head.size()));
    for (std::string part; std::getline(rest, part, ',');) {
        if (part.front() == ' ')
            part.erase(0, 1);
        const size_t ms = part.rfind(" ms");
        const size_t space = part.rfind(' ', ms - 1);
        if (ms == std::string::npos || ms + 3 != part.size() || space == std::string::npos ||
            part.find_first_not_of("0123456789", space + 1) != ms)
            return {"malformed: " + part};
        names.push_back(part.substr(0, space));
    }
    return names;
}

TEST(StartupTimelineTest, OneLineOnceAfterEveryEndPhaseWithEachPhaseAtItsFirstMark) {
    StartupTimeline::Mark("main");
    StartupTimeline::Mark("window");
    StartupTimeline::EndWith({"window", "main panel", "cover gone"});  // one of them is past already
    EXPECT_EQ(StartupTimeline::TakeLine("shown"), "") << "not finished yet";
    StartupTimeline::Mark("main");  // a second mark of a phase is not a new phase
    StartupTimeline::Mark("main panel");
    EXPECT_EQ(StartupTimeline::TakeLine("shown"), "") << "the main panel is still covered";
    StartupTimeline::NoteFrame(12.4);
    StartupTimeline::NoteFrame(180.6);
    StartupTimeline::NoteFrame(180.6);  // a tie keeps the first
    StartupTimeline::NoteFrame(20);
    StartupTimeline::Mark("cover gone");
    const std::string line = StartupTimeline::TakeLine("shown");
    EXPECT_EQ(line.rfind("start-up: main 0 ms, ", 0), 0u) << line;
    EXPECT_EQ(Phases(line), (std::vector<std::string>{"main", "window", "main panel", "cover gone", "shown"}))
        << line;
    EXPECT_NE(line.find(" ms; slowest frame 181 ms (frame 2)"), std::string::npos) << line;
    EXPECT_EQ(StartupTimeline::TakeLine("shown"), "") << "logged once a process";
}

}  // namespace
}  // namespace engine
