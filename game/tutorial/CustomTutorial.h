// CustomTutorial: optionally shows the banner, then waits for an event.
#pragma once

#include <functional>
#include <string>

#include "game/foundation/Callback.h"
#include "game/foundation/Events.h"
#include "game/tutorial/BaseTutorial.h"

namespace game {

class CustomTutorial : public BaseTutorial {
public:
    // Either action may be empty and is then skipped; an empty text means no banner is shown.
    CustomTutorial(TutorialPanel* panel, Events evt, std::function<void()> startAction,
                   std::function<void()> endAction, std::string text = {});
    ~CustomTutorial() override;
    void Begin() override;
    void End() override;

private:
    void OnEvent(const ObjectArray&);
    void StopListening();

    Events m_Event;
    std::function<void()> m_StartAction;
    std::function<void()> m_EndAction;
    std::string m_Text;
    // True between the registration in Begin and its removal, so a step that never began removes
    // nothing when destroyed.
    bool m_Listening = false;
};

}  // namespace game
