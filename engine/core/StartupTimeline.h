// StartupTimeline: how long the start-up took to each of its phases, logged once by the window.
#pragma once

#include <string>

namespace engine {

class StartupTimeline {
public:
    /// Marks a phase at the time of the call, in ms since the first mark; only its first mark counts.
    static void Mark(const std::string& phase);
    /// Marks the phase that ends the start-up (the game can be played).
    static void Finish(const std::string& phase);
    /// Once, the first time it is called after Finish: marks shownPhase (the frame that shows the
    /// end is drawn) and returns "start-up: a 12 ms, b 40 ms, ...". Empty otherwise.
    static std::string TakeLine(const std::string& shownPhase);
};

}  // namespace engine
