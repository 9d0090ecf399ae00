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
    /// A frame drawn during the start-up took ms; the slowest one is named at the end of the line
    /// (a frame the clock clamps also holds back every timer of the start-up).
    static void NoteFrame(double ms);
    /// Once, the first time it is called after the end: marks shownPhase (the frame that shows the
    /// end is drawn) and returns "start-up: a 12 ms, b 40 ms, ...; slowest frame 90 ms (frame 3)".
    /// Empty otherwise.
    static std::string TakeLine(const std::string& shownPhase);
};

}  // namespace engine
