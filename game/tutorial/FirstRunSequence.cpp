#include "game/tutorial/FirstRunSequence.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/data/DataContral.h"
#include "game/foundation/Localization.h"
#include "game/runner/Door.h"
#include "game/runner/GameContral.h"
#include "game/runner/InputManager.h"
#include "game/runner/Player.h"
#include "game/tutorial/ClickTutorial.h"
#include "game/tutorial/TutorialCondition.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

// The main panel of a level with nothing over it: the hand points only then, so a popup over the
// main panel keeps its buttons.
MainPanel* Main() {
    return UIRoot::Inst && UIRoot::Inst->ChackIsMainPanel() ? UIRoot::Inst->Get<MainPanel>() : nullptr;
}

engine::GameObject* Shown(engine::Transform* node) {
    return node != nullptr && node->GetGameObject().IsActiveInHierarchy() ? &node->GetGameObject() : nullptr;
}

engine::GameObject* StartButton() {
    MainPanel* main = Main();
    return main != nullptr ? Shown(main->GetTransform().Find("Buttom/Start")) : nullptr;
}

engine::GameObject* AttackButton() {
    MainPanel* main = Main();
    return main != nullptr && main->GetBattle() != nullptr ? Shown(main->GetBattle()->Find("Attack"))
                                                           : nullptr;
}

engine::GameObject* CountCard() {
    MainPanel* main = Main();
    BaseItemCom* card = main != nullptr ? main->GetNumCom() : nullptr;
    return card != nullptr ? Shown(&card->GetTransform()) : nullptr;
}

// The avatar is running and the player can steer it.
bool RunGoesOn() {
    const InputManager* input = InputManager::Instance();
    return input != nullptr && input->IsReady && Player::Inst && !Player::Inst->IsStop;
}

float AvatarZ() {
    return Player::Inst ? Player::Inst->GetTransform().GetPosition().z : 0.0f;
}

// The next level waits at its main panel, nothing above it, the count card on show.
bool CountCardReady() {
    return DataContral::playerData && DataContral::playerData->Level >= 1 && GameContral::Inst &&
           GameContral::Inst->IsReady && CountCard() != nullptr;
}

// Sideways travel of the held pointer, each way.
class SteerWatch {
public:
    bool SteeredBothWays() {
        if (!engine::Input::GetMouseButton(0)) {
            m_Held = false;
            return false;
        }
        const float x = engine::Input::GetMousePosition().x;
        if (m_Held) {
            const float dx = x - m_LastX;
            (dx < 0 ? m_Left : m_Right) += std::abs(dx);
        }
        m_Held = true;
        m_LastX = x;
        const float need = FirstRunSequence::kSteerFraction * static_cast<float>(engine::Screen::GetWidth());
        return m_Left >= need && m_Right >= need;
    }

private:
    bool m_Held = false;
    float m_LastX = 0.0f;
    float m_Left = 0.0f;
    float m_Right = 0.0f;
};

// The track position of the first gate pair still ahead of the avatar.
struct GateAhead {
    bool found = false;
    float z = 0.0f;

    void Find() {
        found = false;
        if (!GameContral::Inst || !GameContral::Inst->Map)
            return;
        const float from = AvatarZ();
        float best = std::numeric_limits<float>::max();
        for (Door* door : GameContral::Inst->Map->GetGameObject().GetComponentsInChildren<Door>(false)) {
            const float at = door->GetTransform().GetPosition().z;
            if (at > from && at < best)
                best = at;
        }
        found = best != std::numeric_limits<float>::max();
        z = best;
    }
};

// Points the sweeping hand moves between: beside the avatar, a little ahead of it.
engine::Vector3 BesideAvatar(float side) {
    const engine::Vector3 at =
        Player::Inst ? Player::Inst->GetTransform().GetPosition() : engine::Vector3(0.0f);
    return at + engine::Vector3(side * 1.8f, 0.3f, 2.0f);
}

}  // namespace

std::vector<std::shared_ptr<BaseTutorial>> FirstRunSequence::Build(TutorialPanel& panel) {
    TutorialPanel* p = &panel;
    engine::Ref<TutorialPanel> ref(p);
    auto steer = std::make_shared<SteerWatch>();
    auto gate = std::make_shared<GateAhead>();
    std::vector<std::shared_ptr<BaseTutorial>> steps;

    steps.push_back(std::make_shared<TutorialCondition>(p, [] { return StartButton() != nullptr; }));
    steps.push_back(std::make_shared<ClickTutorial>(p, true, StartButton, Events::None, nullptr,
                                                    Localization::Get(kStartText), true));

    steps.push_back(std::make_shared<TutorialCondition>(
        p, [steer] { return steer->SteeredBothWays() || !RunGoesOn(); },
        [ref] {
            if (!ref)
                return;
            ref->ShowInfoScrollBanner(Localization::Get(kSteerText), true);
            ref->StartHandMove([] { return BesideAvatar(-1.0f); }, [] { return BesideAvatar(1.0f); });
        },
        [ref] {
            if (!ref)
                return;
            ref->EndHandMove();
            ref->HideInfoScrollBanner();
        }));

    // Nothing shows until the first gate pair is near; then the banner stays until it is passed.
    steps.push_back(std::make_shared<TutorialCondition>(
        p, [gate] { return !gate->found || AvatarZ() >= gate->z - kGateLead || !RunGoesOn(); },
        [gate] { gate->Find(); }));
    steps.push_back(std::make_shared<TutorialCondition>(
        p, [gate] { return !gate->found || AvatarZ() > gate->z || !RunGoesOn(); },
        [ref, gate] {
            if (ref && gate->found && RunGoesOn())
                ref->ShowInfoScrollBanner(Localization::Get(kGateText), true);
        },
        [ref] {
            if (ref)
                ref->HideInfoScrollBanner();
        }));

    // A failed first run waits here through the retry until a finale shows the attack control.
    steps.push_back(std::make_shared<TutorialCondition>(p, [] { return AttackButton() != nullptr; }));
    steps.push_back(std::make_shared<ClickTutorial>(p, true, AttackButton, Events::None, nullptr,
                                                    Localization::Get(kAttackText), true));

    // The panel stays open across the scene change to the next level.
    steps.push_back(std::make_shared<TutorialCondition>(p, CountCardReady));
    steps.push_back(std::make_shared<ClickTutorial>(p, true, CountCard, Events::None, nullptr,
                                                    Localization::Get(kCountText), true));
    return steps;
}

}  // namespace game
