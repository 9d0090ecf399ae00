/*
 * Wraps a predicate and two optional actions as a step.
 */
#include "game/tutorial/TutorialCondition.h"

namespace game {

TutorialCondition::TutorialCondition(TutorialPanel* panel, std::function<bool()> condition,
                                     std::function<void()> startAction, std::function<void()> endAction)
    : BaseTutorial(panel),
      m_Condition(std::move(condition)),
      m_StartAction(std::move(startAction)),
      m_EndAction(std::move(endAction)) {}

// The result latches: once the condition has held, it is not asked again, and the step stays
// finished even if the condition turns false before End.
bool TutorialCondition::IsFinish() {
    if (!isFinish && m_Condition && m_Condition())
        isFinish = true;
    return isFinish;
}

void TutorialCondition::Begin() {
    if (m_StartAction)
        m_StartAction();
}

void TutorialCondition::End() {
    if (m_EndAction)
        m_EndAction();
}

}  // namespace game
