// TutorialManager: the first-run tutorial's entry point.
#pragma once

#include <memory>
#include <vector>

namespace game {

class BaseTutorial;
class TutorialPanel;

class TutorialManager {
public:
    /// True while a first-run tutorial is running.
    static inline bool hasShow = false;

    static bool IsShowTutorial() { return hasShow; }
    /// Opens the tutorial panel and runs the first-run sequence; the finish action closes the
    /// panel and clears hasShow. Nothing while one is running.
    static void GameFirstStartTutorial();
    /// The first-run steps (FirstRunSequence).
    static std::vector<std::shared_ptr<BaseTutorial>> FirstStartSequence(TutorialPanel& panel);
    static void ResetForTests() { hasShow = false; }
};

}  // namespace game
