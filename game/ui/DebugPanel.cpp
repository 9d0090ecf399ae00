/*
 * Wires two buttons when the panel is set up: one closes the panel through UIRoot, the other
 * parses the Money field and passes the amount to DataContral. Awake finds the widgets by path and
 * Init attaches the handlers, so Awake has to run first. A widget that was not found is skipped.
 */
#include "game/ui/DebugPanel.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/data/DataContral.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {}  // namespace

void DebugPanel::Awake() {
    CloseBtn = GetTransform().FindComponent<engine::Button>("Close");
    AddBtn = GetTransform().FindComponent<engine::Button>("Root/Add");
    Money = GetTransform().FindComponent<engine::InputField>("Root/Money/InputField");
    Power = GetTransform().FindComponent<engine::InputField>("Root/Power/InputField");
    Coin = GetTransform().FindComponent<engine::InputField>("Root/Coin/InputField");
}

void DebugPanel::Init() {
    BasePanel::Init();
    if (CloseBtn)
        CloseBtn->onClick.AddListener(this, [this] { CloseBtnCB(); });
    if (AddBtn)
        AddBtn->onClick.AddListener(this, [this] { AddBtnCB(); });
}

float DebugPanel::GetNum(const engine::InputField& field) {
    const std::string& text = field.GetText();
    if (text.empty())
        return 0;
    const char* begin = text.c_str();
    char* end = nullptr;
    const float parsed = std::strtof(begin, &end);
    // Trailing spaces are fine; anything else means the text is not a number.
    while (end != nullptr && *end == ' ')
        ++end;
    // strtof leaves end at the first character it did not read, so the whole text must have been
    // used: "12.5 " gives 12.5, while "12abc" stops at the a and gives 0. A number too large for a
    // float, such as "1e99", parses as infinity and is turned down by isfinite.
    if (end == begin || end == nullptr || *end != '\0' || !std::isfinite(parsed)) {
        engine::Log::Info("DebugPanel: \"" + text + "\" is not a number");
        return 0;
    }
    // The sign is dropped, so "-50" adds 50.
    return std::fabs(parsed);
}

void DebugPanel::AddBtnCB() {
    const float amount = Money ? GetNum(*Money) : 0.0f;
    DataContral::AddMoney(amount);
}

void DebugPanel::CloseBtnCB() {
    if (UIRoot::Inst)
        UIRoot::Inst->Close<DebugPanel>();
}

}  // namespace game
