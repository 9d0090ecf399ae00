#include "game/tutorial/ClickTutorial.h"

#include "engine/core/GameObject.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/ToolManager.h"
#include "game/tutorial/TutorialPanel.h"

namespace game {

ClickTutorial::ClickTutorial(TutorialPanel* panel, bool IsUI, TargetGetter target, Events evt,
                             std::function<void()> completeAction, std::string text, bool ChangeInfoPos,
                             bool IsRotate)
    : BaseTutorial(panel),
      IsUI(IsUI),
      ChangeInfoPos(ChangeInfoPos),
      IsRotate(IsRotate),
      m_Target(std::move(target)),
      m_Event(evt),
      m_CompleteAction(std::move(completeAction)),
      m_Text(std::move(text)) {}

ClickTutorial::~ClickTutorial() {
    StopListening();
}

void ClickTutorial::PlaceHand() {
    engine::GameObject* target = m_Target ? m_Target() : nullptr;
    if (target == nullptr || !panel)
        return;
    const engine::Vector3 position = target->GetTransform().GetPosition();
    panel->FocusTo(IsUI ? position : ToolManager::GetUIPos(position));
}

void ClickTutorial::Begin() {
    if (!m_Text.empty())
        panel->ShowInfoScrollBanner(m_Text, ChangeInfoPos);
    engine::GameObject* target = m_Target ? m_Target() : nullptr;
    PlaceHand();
    panel->SetTarget(IsUI, IsRotate, target, [this] { isFinish = true; });
    // The hand follows a moving target.
    panel->SetUpdataCB([this] { PlaceHand(); });
    EvtDispatcher::AddListener(m_Event, Callback(this, &ClickTutorial::OnEvent));
    m_Listening = true;
}

void ClickTutorial::End() {
    StopListening();
    if (panel) {
        panel->HideInfoScrollBanner();
        panel->SetUpdataCB(nullptr);
        panel->RevokeTarget(IsUI);
    }
    if (m_CompleteAction)
        m_CompleteAction();
}

void ClickTutorial::OnEvent(const ObjectArray&) {
    isFinish = true;
}

void ClickTutorial::StopListening() {
    if (m_Listening)
        EvtDispatcher::RemoveListener(m_Event, Callback(this, &ClickTutorial::OnEvent));
    m_Listening = false;
}

}  // namespace game
