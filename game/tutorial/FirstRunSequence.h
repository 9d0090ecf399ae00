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

    // The banners, in the language of the panels around them: "Tap to start!", "Hold and drag
    // to steer", "Go through the gate with the bigger number", "Tap to strike the boss!", "Buy
    // more tentacles".
    static constexpr const char* kStartText = "点击开始！";
    static constexpr const char* kSteerText = "按住并左右拖动来转向";
    static constexpr const char* kGateText = "穿过数字更大的门";
    static constexpr const char* kAttackText = "点击攻击首领！";
    static constexpr const char* kCountText = "购买更多触手";

    /// Sideways travel of a held pointer, as a fraction of the screen width, that counts as having
    /// steered one way.
    static constexpr float kSteerFraction = 0.02f;
    /// Track units before the first gate pair at which its banner comes up (about 2 s of running).
    static constexpr float kGateLead = 10.0f;
};

}  // namespace game
