// FirstRunSequence: the steps of the first-run tutorial, built from the framework's step kinds. The
// hand points at the start button; once running, a sweeping hand asks to hold and drag until the
// player has steered both ways; a banner names the gates as the first pair comes up; the hand
// points at the attack control at the finale and, after the first win, at the count upgrade card.
// Every step ends on its own condition. A step whose moment has passed (the run ended before the
// player steered, a level without gates) ends too, so a failed first run never strands the panel.
#pragma once

#include <memory>
#include <vector>

namespace game {

class BaseTutorial;
class TutorialPanel;

class FirstRunSequence {
public:
    static std::vector<std::shared_ptr<BaseTutorial>> Build(TutorialPanel& panel);

    // The banners' ids in the string tables.
    static constexpr const char* kStartText = "tutorial.start";
    static constexpr const char* kSteerText = "tutorial.steer";
    static constexpr const char* kGateText = "tutorial.gate";
    static constexpr const char* kAttackText = "tutorial.attack";
    static constexpr const char* kCountText = "tutorial.count";

    /// Sideways travel of a held pointer, as a fraction of the screen width, that counts as having
    /// steered one way.
    static constexpr float kSteerFraction = 0.02f;
    /// Track units before the first gate pair at which its banner comes up (about 2 s of running).
    static constexpr float kGateLead = 10.0f;
};

}  // namespace game
