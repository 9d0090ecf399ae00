// StartupTimeline: how long the start-up took to each of its phases, logged once by the window.
#pragma once

#include <string>
#include <vector>

namespace engine {

class StartupTimeline {
public:
    /// Marks a phase at the time of the call, in ms since the first mark; only its first mark counts.
    static void Mark(const std::string& phase);
    /// The start-up ends (the game can be played) once every one of these phases is marked: the
    /// main panel may open under a loading panel that still covers it.
    static void EndWith(std::vector<std::string> phases);
    /// Once, the first time it is called after the end: marks shownPhase (the frame that shows the
    /// end is drawn) and returns "start-up: a 12 ms, b 40 ms, ...". Empty otherwise.
    static std::string TakeLine(const std::string& shownPhase);
};

}  // namespace engine
