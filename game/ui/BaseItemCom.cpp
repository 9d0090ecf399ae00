/*
 * Ties one BaseItemModel to a card: Init stores the model and subscribes to the money and
 * evolution events, and RefreshUI redraws everything from the model whenever one fires. Purchases
 * meet in AddLV, reached from the card's button with a charge or from ADButtonCB's reward without
 * one. A tap on a disabled button arrives through OnPointerClick instead and ends in ShowRefused.
 * Until Init has supplied a model, these paths return without doing anything.
 */
#include "game/ui/BaseItemCom.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"
#include "game/ui/ADButton.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

void BaseItemCom::Awake() {
    engine::Transform& self = GetTransform();
    ConsumeTxt = self.FindComponent<engine::Text>("Consume");
    LvTxt = self.FindComponent<engine::Text>("Lv");
    NameTxt = self.FindComponent<engine::Text>("Name");
    Btn = GetComponent<engine::Button>();
    Show = self.FindComponent<engine::Button>("Show");
    ADButton = self.FindComponent<engine::Button>("ADButton");
    if (engine::Transform* list = self.Find("ShowList"))
        ShowList = list;
    if (NameTxt)
        InitColor = NameTxt->GetColor();
    // The resting price colour is taken here, before any red flash can run, because ShowRefused
    // fades back to it.
    if (ConsumeTxt)
        m_PriceColor = ConsumeTxt->GetColor();
}

void BaseItemCom::OnDestroy() {
    Unlisten();
}

// The flag makes this harmless to call at any time: Init uses it before subscribing again, and
// OnDestroy uses it even on a card that was never initialised.
void BaseItemCom::Unlisten() {
    if (!m_Listening)
        return;
    EvtDispatcher::RemoveListener(Events::OnMoneyChange, Callback(this, &BaseItemCom::RefreshUI));
    EvtDispatcher::RemoveListener(Events::OnAdvanced, Callback(this, &BaseItemCom::RefreshUI));
    m_Listening = false;
}

void BaseItemCom::Init(BaseItemModel* itemModel) {
    ItemModel = itemModel;
    ShowAD = true;
    IsWaitAD = false;
    // A second Init must not double the listeners or the click handlers.
    Unlisten();
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(this, &BaseItemCom::RefreshUI));
    EvtDispatcher::AddListener(Events::OnAdvanced, Callback(this, &BaseItemCom::RefreshUI));
    m_Listening = true;
    if (Btn) {
        Btn->onClick.RemoveListener(this);
        Btn->onClick.AddListener(this, [this] { AddLV(true); });
    }
    if (ADButton) {
        ADButton->onClick.RemoveListener(this);
        ADButton->onClick.AddListener(this, [this] { ADButtonCB(); });
    }
    // The first draw comes from here; the argument is empty because RefreshUI ignores it and reads
    // the model.
    RefreshUI({});
}

void BaseItemCom::RefreshUI(const ObjectArray&) {
    if (ItemModel == nullptr)
        return;
    const bool isMax = ItemModel->IsMax();
    if (ConsumeTxt && isMax)
        LocalizedText::Show(ConsumeTxt->GetGameObject(), "card.max");
    else if (ConsumeTxt)
        LocalizedText::ShowPlain(ConsumeTxt->GetGameObject(), UIRoot::GetNumStr(ItemModel->GetConsume(), 0));
    if (LvTxt)
        LvTxt->SetText(std::to_string(ItemModel->GetLV()));
    // The cap is tested separately from CanUp, so a card at its highest level is disabled however
    // much money there is.
    const bool canBuy = ItemModel->CanUp() && !isMax;
    if (Btn)
        Btn->SetInteractable(canBuy);
    if (Show)
        Show->SetInteractable(canBuy);
    // The index wraps after six, so the pips start over with each rank: index 5 gives 5, index 6
    // gives 0 and index 8 gives 2.
    if (ShowList)
        ToolManager::SetSomeChildActiveState(false, *ShowList, ItemModel->Index() % 6);
}

void BaseItemCom::AddLV(bool ifConsume) {
    if (ItemModel == nullptr || ItemModel->GetLV() >= ItemModel->GetMaxLv())
        return;
    MainPanel* panel = GetComponentInParent<MainPanel>();
    if (ifConsume) {
        // The charge comes before the level is raised, so a refused payment leaves the level, the
        // sound and the avatar untouched. GetConsume must also be read before AddLV, while it
        // still gives the price that the card showed.
        if (!DataContral::AddMoney(-ItemModel->GetConsume()))
            return;
        engine::Transform& self = GetTransform();
        // Finishing the running tweens first lets quick repeated purchases each punch from the
        // settled scale instead of from a half-shrunk one.
        engine::CompleteTweens(&self);
        engine::DOPunchScale(self, engine::Vector3(-0.2f), 0.15f, 1, 0);
    }
    ItemModel->AddLV();
    GameSounds::Play(GameSounds::Purchase);
    // A rewarded level charges nothing in this method, so the card is redrawn here rather than
    // left to a money event.
    RefreshUI({});
    // The avatar takes the upgrade at once.
    Player* avatar = GameContral::Inst ? GameContral::Inst->player : nullptr;
    if (avatar != nullptr && ItemModel->ID == 2)
        avatar->ResetSpeed();
    else if (avatar != nullptr && ItemModel->ID == 1)
        avatar->AdjustNum(1);
    if (panel != nullptr)
        panel->RefreshEvolutionProgress();
}

// An interactable button buys through its own click handler, and a card at its cap has nothing to
// refuse. What remains is a disabled button below the cap, which is the refused purchase.
void BaseItemCom::OnPointerClick(engine::PointerEventData&) {
    if (ItemModel == nullptr || !Btn || Btn->IsInteractable() || ItemModel->IsMax())
        return;
    ShowRefused();
}

void BaseItemCom::ShowRefused() {
    engine::Transform& self = GetTransform();
    engine::KillTweens(self);
    // A wiggle stopped halfway leaves the card tilted, so the angle is reset before the next one
    // starts.
    self.SetLocalEulerAngles(engine::Vector3(0.0f));
    // A damped wiggle about the card's centre: three swings in 0.4 s.
    engine::Transform* t = &self;
    engine::Tween::To([] { return 0.0f; },
                      [t](float k) {
                          // As k runs from 0 to 1 the sine makes three full periods while (1 - k)
                          // shrinks the swing. The first peak is near k = 1/12, at about 9 * 11/12
                          // = 8.25 degrees, and at k = 1 the angle is back to 0.
                          const float angle = 9.0f * std::sin(k * 6.0f * 3.14159265f) * (1.0f - k);
                          t->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, angle));
                      },
                      1.0f, 0.4f)
        .SetTarget(t)
        .SetEase(engine::Ease::Linear);
    if (ConsumeTxt) {
        engine::KillTweens(*ConsumeTxt);
        ConsumeTxt->SetColor(engine::Color(1.0f, 0.25f, 0.25f, 1.0f));
        // The fade aims at the colour saved in Awake, not at the current one, so a second tap
        // during the flash cannot leave the price reddish.
        engine::DOColor(*ConsumeTxt, m_PriceColor, 0.6f).SetEase(engine::Ease::InQuad);
    }
}

std::string BaseItemCom::GetPlacementName(int id) {
    switch (id) {
        case 1:
            return "profitup";
        case 2:
            return "gearpurchase";
        case 3:
            return "speedup";
        default:
            return "";
    }
}

void BaseItemCom::ADButtonCB() {
    if (!ADButton || ItemModel == nullptr)
        return;
    // The qualified name is needed because the member ADButton hides the component class of the
    // same name inside this class.
    auto* button = ADButton->GetGameObject().GetComponent<game::ADButton>();
    if (button == nullptr)
        return;
    // The outcome may arrive after the card has been destroyed, so the callback holds a Ref and
    // tests it instead of capturing a bare this.
    engine::Ref<BaseItemCom> self(this);
    button->ShowRewardAD(GetPlacementName(ItemModel->ID), [self](bool t) {
        if (!t || !self)
            return;
        self->StartCoroutine(self->IShowADCooldown());
        self->AddLV(false);
    });
}

engine::Routine BaseItemCom::IShowADCooldown() {
    ShowAD = false;
    co_await engine::WaitForSeconds{30.0f};
    ShowAD = true;
    RefreshUI({});
}

}  // namespace game
