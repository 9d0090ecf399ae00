/*
 * Reads readiness live from SDKManager, both when the look is redrawn and when an advertisement is
 * requested, so no stored flag can go stale. ChackBtnState does all the redrawing: on enable, in
 * Start and at each OnRewardADStateChange event, which is heard from Start until OnDestroy.
 */
#include "game/ui/ADButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/platform/SDKManager.h"

namespace game {

namespace {

bool IsRewardADReady() {
    return SDKManager::Inst && SDKManager::Inst->IsRewardADReady();
}

}  // namespace

// A missing child leaves its reference empty, and ChackBtnState then skips that look.
void ADButton::Awake() {
    Btn = GetComponent<engine::Button>();
    if (engine::Transform* active = GetTransform().Find("Active"))
        Active = active;
    if (engine::Transform* unActive = GetTransform().Find("UnActive"))
        UnActive = unActive;
}

void ADButton::Start() {
    ChackBtnState();
    EvtDispatcher::AddListener(Events::OnRewardADStateChange,
                               Callback(this, &ADButton::OnRewardADStateChange));
    m_Listening = true;
}

void ADButton::OnDestroy() {
    // An object destroyed before its Start ran never subscribed, so there is nothing to remove.
    if (m_Listening)
        EvtDispatcher::RemoveListener(Events::OnRewardADStateChange,
                                      Callback(this, &ADButton::OnRewardADStateChange));
}

void ADButton::OnRewardADStateChange(const ObjectArray&) {
    ChackBtnState();
}

void ADButton::ChackBtnState() {
    const bool ready = IsRewardADReady();
    if (Btn)
        Btn->SetInteractable(ready);
    if (Active)
        Active->GetGameObject().SetActive(ready);
    if (UnActive)
        UnActive->GetGameObject().SetActive(!ready);
}

void ADButton::ShowRewardAD(const std::string& evtName, std::function<void(bool)> cb) {
    engine::Time::SetTimeScale(0);
    if (IsRewardADReady()) {
        SDKManager::Inst->ShowRewardAD(evtName, [cb = std::move(cb)](bool t) {
            if (cb)
                cb(t);
            // The scale returns to 1 after cb, so the caller's reaction runs while the game is
            // still paused, and a time scale set inside cb is overwritten.
            engine::Time::SetTimeScale(1);
        });
        return;
    }
    if (cb)
        cb(false);
    engine::Time::SetTimeScale(1);
}

}  // namespace game
