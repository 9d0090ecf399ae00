#include "engine/core/StartupTimeline.h"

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
    if (!t.zero)
        t.zero = now;
    for (const auto& [name, ms] : t.phases) {
        if (name == phase)
            return;
    }
    t.phases.emplace_back(phase, std::chrono::duration<double, std::milli>(now - *t.zero).count());
}

void StartupTimeline::Finish(const std::string& phase) {
    Mark(phase);
    T().finished = true;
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
    return line;
}

}  // namespace engine
