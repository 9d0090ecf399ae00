/*
 * Runs the optional start action, opens the info box and finishes when the box's button calls
 * back; End closes the box and drops that listener.
 */
#include "game/tutorial/ShowInfoTutorial.h"

#include "game/tutorial/TutorialPanel.h"

namespace game {

ShowInfoTutorial::ShowInfoTutorial(TutorialPanel* panel, std::string text, std::function<void()> startAction)
    : BaseTutorial(panel), m_Text(std::move(text)), m_StartAction(std::move(startAction)) {}

void ShowInfoTutorial::Begin() {
    if (m_StartAction)
        m_StartAction();
    panel->ShowInfo(m_Text, [this] { isFinish = true; });
}

void ShowInfoTutorial::End() {
    panel->CloseInfo();
}

}  // namespace game
