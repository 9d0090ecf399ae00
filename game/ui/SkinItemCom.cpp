#include "game/ui/SkinItemCom.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/SkinPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::Transform>& node, bool shown) {
    if (node)
        node->GetGameObject().SetActive(shown);
}

bool IsUnlocked(int index) {
    if (!DataContral::Player)
        return false;
    const std::vector<bool>& states = DataContral::GetCurrentWorldData().SkinStates;
    return index >= 0 && static_cast<size_t>(index) < states.size() && states[static_cast<size_t>(index)];
}

}  // namespace

void SkinItemCom::Awake() {
    engine::Transform& t = GetTransform();
    Btn = GetGameObject().GetComponent<engine::Button>();
    Lock = engine::Ref<engine::Transform>(t.Find("Lock"));
    Icons = engine::Ref<engine::Transform>(t.Find("Icons"));
    GreyIcons = engine::Ref<engine::Transform>(t.Find("GreyIcons"));
    Select = engine::Ref<engine::Transform>(t.Find("Select"));
    NameTxt = t.FindComponent<engine::Text>("Name");
    InfoTxt = t.FindComponent<engine::Text>("Info");
}

void SkinItemCom::OnDestroy() {
    if (Btn)
        Btn->onClick.RemoveListener(this);
    Unlisten();
}

void SkinItemCom::Unlisten() {
    if (m_Listening)
        EvtDispatcher::RemoveListener(Events::OnMoneyChange, Callback(this, &SkinItemCom::RefreshUI));
    m_Listening = false;
}

void SkinItemCom::Init() {
    Index = GetTransform().GetSiblingIndex();
    if (Icons)
        ToolManager::SetAllChildActiveState(*Icons, false, {Index});
    if (Btn) {
        Btn->onClick.RemoveListener(this);
        Btn->onClick.AddListener(this, [this] { BtnCB(); });
    }
    Unlisten();
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(this, &SkinItemCom::RefreshUI));
    m_Listening = true;
}

void SkinItemCom::RefreshUI(const ObjectArray&) {
    ChangeState(Select && Select->GetGameObject().IsActiveSelf());
}

void SkinItemCom::ChangeState(bool isSelect) {
    const bool unlocked = IsUnlocked(Index);
    SetShown(Select, isSelect);
    SetShown(Lock, !unlocked);
    if (Btn)
        Btn->SetInteractable(unlocked);
}

void SkinItemCom::Hide() {
    if (Btn)
        Btn->SetInteractable(false);
}

void SkinItemCom::BtnCB() {
    if (!UIRoot::Inst)
        return;
    if (SkinPanel* panel = UIRoot::Inst->Get<SkinPanel>())
        panel->SelectItem(Index, false);
}

}  // namespace game
