/*
 * Runs a step whose end is signalled by an event. Begin shows the optional banner, runs the start
 * action and then registers OnEvent, which sets the flag the panel polls. End hides the banner,
 * runs the end action and unregisters.
 */
#include "game/tutorial/CustomTutorial.h"

#include "game/foundation/EvtDispatcher.h"
#include "game/tutorial/TutorialPanel.h"

namespace game {

CustomTutorial::CustomTutorial(TutorialPanel* panel, Events evt, std::function<void()> startAction,
                               std::function<void()> endAction, std::string text)
    : BaseTutorial(panel),
      m_Event(evt),
      m_StartAction(std::move(startAction)),
      m_EndAction(std::move(endAction)),
      m_Text(std::move(text)) {}

CustomTutorial::~CustomTutorial() {
    // A step dropped with its panel mid-sequence must not stay registered.
    StopListening();
}

void CustomTutorial::Begin() {
    if (!m_Text.empty())
        panel->ShowInfoScrollBanner(m_Text, true);
    if (m_StartAction)
        m_StartAction();
    // Registered after the start action, so an event raised inside that action does not finish the
    // step.
    EvtDispatcher::AddListener(m_Event, Callback(this, &CustomTutorial::OnEvent));
    m_Listening = true;
}

void CustomTutorial::End() {
    if (panel)
        panel->HideInfoScrollBanner();
    if (m_EndAction)
        m_EndAction();
    StopListening();
}

void CustomTutorial::OnEvent(const ObjectArray&) {
    isFinish = true;
}

// Reached from both End and the destructor; m_Listening lets only the first call remove the
// listener.
void CustomTutorial::StopListening() {
    if (m_Listening)
        EvtDispatcher::RemoveListener(m_Event, Callback(this, &CustomTutorial::OnEvent));
    m_Listening = false;
}

}  // namespace game
