/*
 * Drives one click step: the panel calls Begin, polls the finish flag each frame and calls End.
 * Begin runs Follow once and installs it as the panel's per-frame callback, so hand, banner and
 * relay track whatever the getter returns. Either the relay's click callback or the step's event
 * sets isFinish. m_Shown and m_HasShown record what the panel is currently showing for this step.
 */
#include "game/tutorial/ClickTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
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

void ClickTutorial::PlaceHand(engine::GameObject& target) {
    if (!IsUI) {
        panel->FocusTo(ToolManager::GetUIPos(target.GetTransform().GetPosition()));
        return;
    }
    // The middle of a UI element, whatever its pivot.
    if (auto* rect = target.GetComponent<engine::RectTransform>()) {
        rect->Apply();
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are diagonal: (100, 50) and (300, 150) put the hand at (200, 100).
        panel->FocusTo((corners[0] + corners[2]) * 0.5f);
        return;
    }
    panel->FocusTo(target.GetTransform().GetPosition());
}

// The hint is rebuilt only when the target changes, while the hand is placed on each call.
// m_HasShown is needed beside m_Shown because a destroyed target empties the Ref, which then
// equals a null answer from the getter.
void ClickTutorial::Follow() {
    if (!panel)
        return;
    engine::GameObject* target = m_Target ? m_Target() : nullptr;
    // A target that went away (its panel closed, another panel over it) gives the screen back;
    // the hand and the relay return when the getter has a target again.
    if (target != m_Shown.Get() || (m_HasShown && !m_Shown)) {
        if (m_HasShown)
            Withdraw();
        if (target != nullptr) {
            if (!m_Text.empty())
                panel->ShowInfoScrollBanner(m_Text, ChangeInfoPos);
            panel->SetTarget(IsUI, IsRotate, target, [this] { isFinish = true; });
            m_Shown = target;
            m_HasShown = true;
        }
    }
    if (target != nullptr)
        PlaceHand(*target);
}

void ClickTutorial::Withdraw() {
    if (panel) {
        panel->HideInfoScrollBanner();
        panel->RevokeTarget(IsUI);
    }
    m_Shown.Reset();
    m_HasShown = false;
}

void ClickTutorial::Begin() {
    Follow();
    // The hand follows a moving target, and a target that is replaced.
    panel->SetUpdataCB([this] { Follow(); });
    EvtDispatcher::AddListener(m_Event, Callback(this, &ClickTutorial::OnEvent));
    m_Listening = true;
}

void ClickTutorial::End() {
    StopListening();
    if (panel) {
        // The callback captures this, so it is removed before the panel moves on to the next step.
        panel->SetUpdataCB(nullptr);
        if (m_HasShown)
            Withdraw();
    }
    if (m_CompleteAction)
        m_CompleteAction();
}

void ClickTutorial::OnEvent(const ObjectArray&) {
    isFinish = true;
}

void ClickTutorial::StopListening() {
    // The flag makes the destructor's call after End a no-op.
    if (m_Listening)
        EvtDispatcher::RemoveListener(m_Event, Callback(this, &ClickTutorial::OnEvent));
    m_Listening = false;
}

}  // namespace game
