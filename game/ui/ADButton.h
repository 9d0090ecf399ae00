// ADButton: a rewarded-advertisement button. It shows whether an advertisement is ready, pauses
// the game while one plays and hands the outcome to its caller.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/foundation/Callback.h"

namespace game {

class ADButton : public engine::Behaviour {
    POLYPOD_COMPONENT(ADButton)
public:
    void Awake() override;
    void OnEnable() override { ChackBtnState(); }
    void Start() override;
    void OnDestroy() override;

    /// Interactive with the "Active" look when an advertisement is ready, else the "UnActive" look.
    void ChackBtnState();
    /// Pauses the game (time scale 0), shows the advertisement placement evtName and calls cb with
    /// its outcome, then resumes; without a ready advertisement cb(false) comes at once.
    void ShowRewardAD(const std::string& evtName, std::function<void(bool)> cb);

    engine::Ref<engine::Button> Btn;
    engine::Ref<engine::Transform> Active;
    engine::Ref<engine::Transform> UnActive;

private:
    void OnRewardADStateChange(const ObjectArray& obj);
    bool m_Listening = false;
};

}  // namespace game
