// ShowInfoTutorial: shows the info box with a text; done when its background button is pressed.
#pragma once

#include <functional>
#include <string>

#include "game/tutorial/BaseTutorial.h"

namespace game {

class ShowInfoTutorial : public BaseTutorial {
public:
    ShowInfoTutorial(TutorialPanel* panel, std::string text, std::function<void()> startAction = {});
    void Begin() override;
    void End() override;

private:
    std::string m_Text;
    std::function<void()> m_StartAction;
};

}  // namespace game
