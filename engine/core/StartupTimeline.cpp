/*
 * Collects named time stamps relative to the first one, plus the slowest frame, and turns them
 * into a single log line. EndWith sets which phases must still come, Mark strikes them off, and
 * the last one makes the line ready for TakeLine. Taking the line also ends the frame count, and
 * nothing here reopens it.
 */
#include "engine/core/StartupTimeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

struct Timeline {
    std::optional<Clock::time_point> zero;
    std::vector<std::pair<std::string, double>> phases;  // ms since zero, in marking order
    std::vector<std::string> end;                        // the phases still to come before the end
    int frames = 0;
    int slowestFrame = 0;  // 1-based; 0 while no frame was noted
    double slowestMs = 0;
    bool finished = false;
    bool taken = false;
};

// Once per process: engine resets between tests or scenes do not restart it.
Timeline& T() {
    static Timeline timeline;
    return timeline;
}

}  // namespace

void StartupTimeline::Mark(const std::string& phase) {
    Timeline& t = T();
    const Clock::time_point now = Clock::now();
    // The first mark sets the zero, so the first phase reads 0 ms and later ones count from it.
    if (!t.zero)
        t.zero = now;
    for (const auto& [name, ms] : t.phases) {
        if (name == phase)
            return;
    }
    t.phases.emplace_back(phase, std::chrono::duration<double, std::milli>(now - *t.zero).count());
    if (const auto it = std::find(t.end.begin(), t.end.end(), phase); it != t.end.end()) {
        t.end.erase(it);
        t.finished = t.end.empty();
    }
}

void StartupTimeline::EndWith(std::vector<std::string> phases) {
    Timeline& t = T();
    // Phases marked before this call would not be struck off again by Mark, so they are dropped
    // here; with none left the start-up is over at once.
    std::erase_if(phases, [&t](const std::string& phase) {
        return std::any_of(t.phases.begin(), t.phases.end(), [&](const auto& p) { return p.first == phase; });
    });
    t.end = std::move(phases);
    t.finished = t.end.empty();
}

void StartupTimeline::NoteFrame(double ms) {
    Timeline& t = T();
    if (t.taken)
        return;
    ++t.frames;
    // The slowestFrame test lets the first frame in even at 0 ms; on a tie the earlier frame
    // stays.
    if (t.slowestFrame == 0 || ms > t.slowestMs) {
        t.slowestFrame = t.frames;
        t.slowestMs = ms;
    }
}

std::string StartupTimeline::TakeLine(const std::string& shownPhase) {
    Timeline& t = T();
    if (!t.finished || t.taken)
        return {};
    t.taken = true;
    Mark(shownPhase);
    std::string line = "start-up:";
    for (size_t i = 0; i < t.phases.size(); ++i) {
        line += (i == 0 ? " " : ", ") + t.phases[i].first + " " +
                std::to_string(std::lround(t.phases[i].second)) + " ms";
    }
    if (t.slowestFrame > 0) {
        line += "; slowest frame " + std::to_string(std::lround(t.slowestMs)) + " ms (frame " +
                std::to_string(t.slowestFrame) + ")";
    }
    return line;
}

}  // namespace engine
