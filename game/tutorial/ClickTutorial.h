// ClickTutorial: points the hand at a UI element or a world object and is done when the player
// clicks it through the panel's relay, or when its event is raised. The target getter is asked
// every frame: the hand follows the target, moves to a replacement, and steps aside (hand, banner
// and relay hidden) while the getter has none.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/foundation/Callback.h"
#include "game/foundation/Events.h"
#include "game/tutorial/BaseTutorial.h"

namespace game {

class ClickTutorial : public BaseTutorial {
public:
    using TargetGetter = std::function<engine::GameObject*()>;

    ClickTutorial(TutorialPanel* panel, bool IsUI, TargetGetter target, Events evt = Events::None,
                  std::function<void()> completeAction = {}, std::string text = {},
                  bool ChangeInfoPos = false, bool IsRotate = false);
    ~ClickTutorial() override;
    void Begin() override;
    void End() override;

    bool IsUI;
    bool ChangeInfoPos;
    bool IsRotate;

private:
    void PlaceHand(engine::GameObject& target);
    void Follow();
    void Withdraw();
    void OnEvent(const ObjectArray&);
    void StopListening();

    TargetGetter m_Target;
    Events m_Event;
    std::function<void()> m_CompleteAction;
    std::string m_Text;
    bool m_Listening = false;
    engine::Ref<engine::GameObject> m_Shown;  // the target the relay holds
    bool m_HasShown = false;
};

}  // namespace game
