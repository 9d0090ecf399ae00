// DebugPanel: the development screen toggled by a key in a runner level. It adds a typed amount of
// money; it can never take money away.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

class DebugPanel : public BasePanel {
    POLYPOD_COMPONENT(DebugPanel)
public:
    void Awake() override;
    void Init() override;

    /// Adds GetNum(Money) through the main panel.
    void AddBtnCB();
    /// 0 for an empty field or text that is not a number; else the number's absolute value.
    static float GetNum(const engine::InputField& field);
    void CloseBtnCB() override;

    /// "Close".
    engine::Ref<engine::Button> CloseBtn;
    /// "Root/Add".
    engine::Ref<engine::Button> AddBtn;
    /// "Root/Money/InputField", "Root/Power/InputField", "Root/Coin/InputField"; only Money is read.
    engine::Ref<engine::InputField> Money;
    engine::Ref<engine::InputField> Power;
    engine::Ref<engine::InputField> Coin;
};

}  // namespace game
