// ITutorial: the level controller's way into the first-run tutorial.
#pragma once

namespace game {

class ITutorial {
public:
    virtual ~ITutorial() = default;
    /// TutorialManager.GameFirstStartTutorial.
    virtual void GameFirstStartTutorial() = 0;
};

}  // namespace game
