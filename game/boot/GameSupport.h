// GameSupport: the process-wide object that saves the game whenever the application loses or
// gains focus and when it quits.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class GameSupport : public engine::Behaviour {
    POLYPOD_COMPONENT(GameSupport)
public:
    static inline engine::Ref<GameSupport> Inst;

    void Awake() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

    /// Starts the buff manager's clock from 0.
    void Init();
    /// Writes the saved records (nothing before they are loaded).
    void Save();
};

}  // namespace game
