// BaseTutorial: one step of a tutorial sequence. The panel begins it, polls IsFinish once a
// frame and ends it exactly once.
#pragma once

#include "engine/core/Ref.h"

namespace game {

class TutorialPanel;

class BaseTutorial {
public:
    explicit BaseTutorial(TutorialPanel* panel);
    virtual ~BaseTutorial() = default;
    BaseTutorial(const BaseTutorial&) = delete;
    BaseTutorial& operator=(const BaseTutorial&) = delete;

    virtual bool IsFinish() { return isFinish; }
    virtual void Begin() {}
    virtual void End() {}

    engine::Ref<TutorialPanel> panel;
    bool isFinish = false;
};

}  // namespace game
