#include "game/ui/SkinPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameSounds.h"
#include "game/runner/Player.h"
#include "game/ui/SkinItemCom.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

bool CanAfford() {
    return Const::UnlockSkinMoney <= DataContral::GetCurrentWorld().GetMoney();
}

}  // namespace

void SkinPanel::Awake() {
    engine::Transform& t = GetTransform();
    RootTra = t.FindComponent<engine::RectTransform>("Root");
    CloseBtn = t.FindComponent<engine::Button>("Root/Close");
    NameTxt = t.FindComponent<engine::Text>("Root/Name");
    ListTra = t.FindComponent<engine::RectTransform>("Root/List");
    OpenBtn = t.FindComponent<engine::Button>("Root/Open");
    MoneyTxt = t.FindComponent<engine::Text>("Root/Open/Money");
    IconsTra = t.FindComponent<engine::RectTransform>("Root/List/SkinItem/Icons");
    LockImg = t.FindComponent<engine::Image>("Root/List/SkinItem/Lock");
    SelectImg = t.FindComponent<engine::Image>("Root/List/SkinItem/Select");
}

void SkinPanel::Init() {
    BasePanel::Init();
    SkinItems.clear();
    if (ListTra) {
        for (engine::Transform* child : ListTra->GetTransform().GetChildren()) {
            if (!child->GetGameObject().IsActiveSelf())
                continue;
            if (auto* item = child->GetGameObject().GetComponent<SkinItemCom>()) {
                SkinItems.emplace_back(item);
                item->Init();
            }
        }
    }
    if (!DataContral::Player) {
        engine::Log::Error("SkinPanel: no player record to show");
        return;
    }
    SelectItem(DataContral::GetCurrentWorldData().CurrentSkinIndex, true);
    if (OpenBtn)
        OpenBtn->onClick.AddListener(this, [this] { OpenBtnCB(); });
    RefreshOpenBtn();
    if (CloseBtn)
        CloseBtn->onClick.AddListener(this, [this] { CloseBtnCB(); });
    if (MoneyTxt)
        MoneyTxt->SetText(std::to_string(static_cast<int>(Const::UnlockSkinMoney)));
}

void SkinPanel::Close() {
    if (OpenBtn)
        OpenBtn->onClick.RemoveListener(this);
    if (CloseBtn)
        CloseBtn->onClick.RemoveListener(this);
}

void SkinPanel::CloseBtnCB() {
    if (UIRoot::Inst)
        UIRoot::Inst->Close<SkinPanel>();
}

void SkinPanel::SelectItem(int index, bool isInit) {
    if (!DataContral::Player)
        return;
    WorldInfo& world = DataContral::GetCurrentWorldData();
    if (!isInit) {
        if (index == world.CurrentSkinIndex)
            return;
        // Only an unlocked skin can be worn; the entry's dead button is not the only way in.
        if (index < 0 || static_cast<size_t>(index) >= world.SkinStates.size() ||
            !world.SkinStates[static_cast<size_t>(index)])
            return;
        world.CurrentSkinIndex = index;
    }
    for (size_t i = 0; i < SkinItems.size(); ++i) {
        if (SkinItems[i])
            SkinItems[i]->ChangeState(static_cast<int>(i) == index);
    }
    if (Player::Inst)
        Player::Inst->SelectSkin();
}

void SkinPanel::OpenBtnCB() {
    if (!DataContral::Player)
        return;
    WorldModel& world = DataContral::GetCurrentWorld();
    if (world.IsAllSkinUnlock() || !CanAfford()) {
        GameSounds::Play(GameSounds::Refused);
        RefreshOpenBtn();
        return;
    }
    const int k = world.GetRandomLockSkinIndex();
    world.UnlockSkin(k);
    SelectItem(k, false);
    world.AddMoney(-Const::UnlockSkinMoney);
    GameSounds::Play(GameSounds::Purchase);
    RefreshOpenBtn();
}

void SkinPanel::RefreshOpenBtn() {
    if (!OpenBtn || !DataContral::Player)
        return;
    OpenBtn->GetGameObject().SetActive(!DataContral::GetCurrentWorld().IsAllSkinUnlock());
    OpenBtn->SetInteractable(CanAfford());
}

}  // namespace game
