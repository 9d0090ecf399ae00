// TutorialCondition: a step that is done once its condition holds, polled once a frame; what its
// start action shows, its end action takes away.
#pragma once

#include <functional>

#include "game/tutorial/BaseTutorial.h"

namespace game {

class TutorialCondition : public BaseTutorial {
public:
    TutorialCondition(TutorialPanel* panel, std::function<bool()> condition,
                      std::function<void()> startAction = {}, std::function<void()> endAction = {});
    /// Polled once a frame; a step without a condition never finishes by itself.
    bool IsFinish() override;
    void Begin() override;
    void End() override;

private:
    std::function<bool()> m_Condition;
    std::function<void()> m_StartAction;
    std::function<void()> m_EndAction;
};

}  // namespace game
