/*
 * Draws one skin entry from the saved unlock state and passes taps to the open skin panel. Init
 * must follow Awake and needs the entry in its final place among its siblings, because that
 * position becomes the skin index used for the picture, the lock and the tap. After that,
 * ChangeState and DrawHop both draw through Draw, and a money change redraws the entry until
 * OnDestroy stops listening.
 */
#include "game/ui/SkinItemCom.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/SkinPanel.h"
#include "game/ui/SkinThumbnails.h"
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
    // An index outside the saved list counts as locked, so an entry beyond the list's end shows a
    // padlock instead of reading past it.
    return index >= 0 && static_cast<size_t>(index) < states.size() && states[static_cast<size_t>(index)];
}

constexpr const char* kThumbName = "Thumb";
constexpr float kDiscPaleness = 0.65f;

}  // namespace

void SkinItemCom::ShowThumbnail() {
    if (!Icons || Index < 0 || Index >= Icons->GetChildCount())
        return;
    engine::Transform& icon = *Icons->GetChild(Index);
    // The child's name marks the work as done: a later call finds it and skips the block, which
    // would otherwise add a second picture and pale the disc again.
    engine::Transform* thumb = icon.Find(kThumbName);
    if (thumb == nullptr) {
        // The drawn stand-in picture makes way for the rendered skin.
        for (engine::Transform* child : icon.GetChildren())
            child->GetGameObject().SetActive(false);
        // A pale disc of the skin's colour, so the monster in that colour stands out on it.
        if (auto* disc = icon.GetGameObject().GetComponent<engine::Image>()) {
            // Each channel moves 65% of the way to white: 0.2 becomes 0.2 + 0.8 × 0.65 = 0.72,
            // while 1.0 stays 1.0. Alpha is kept.
            const engine::Color c = disc->GetColor();
            disc->SetColor({c.r + (1.0f - c.r) * kDiscPaleness, c.g + (1.0f - c.g) * kDiscPaleness,
                            c.b + (1.0f - c.b) * kDiscPaleness, c.a});
        }
        engine::GameObject* go = engine::GameObject::Create(kThumbName);
        go->GetTransform().SetParent(&icon, false);
        auto* rect = go->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no size delta make the picture fill the icon at
        // whatever size it has.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        auto* image = go->AddComponent<engine::Image>();
        // The picture takes no pointer hits itself, so it does not get in the way of the entry's
        // button.
        image->SetRaycastTarget(false);
        image->SetRenderTexture(SkinThumbnails::GetTextureName(Index));
        thumb = &go->GetTransform();
    }
    thumb->GetGameObject().SetActive(true);
}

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
    // The callback is built anew from the same object and method as in Init, which is how the
    // dispatcher is given the one to remove.
    if (m_Listening)
        EvtDispatcher::RemoveListener(Events::OnMoneyChange, Callback(this, &SkinItemCom::RefreshUI));
    m_Listening = false;
}

void SkinItemCom::Init() {
    // Read once here; if the entry is moved among its siblings later, Init has to run again.
    Index = GetTransform().GetSiblingIndex();
    if (Icons)
        ToolManager::SetAllChildActiveState(*Icons, false, {Index});
    ShowThumbnail();
    if (Btn) {
        // Removing first keeps a repeated Init from making one tap call BtnCB twice.
        Btn->onClick.RemoveListener(this);
        Btn->onClick.AddListener(this, [this] { BtnCB(); });
    }
    Unlisten();
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(this, &SkinItemCom::RefreshUI));
    m_Listening = true;
}

void SkinItemCom::RefreshUI(const ObjectArray&) {
    // The frame's own active flag serves as the memory of the selection, as no separate field
    // holds it.
    ChangeState(Select && Select->GetGameObject().IsActiveSelf());
}

void SkinItemCom::ChangeState(bool isSelect) {
    const bool unlocked = IsUnlocked(Index);
    Draw(isSelect, !unlocked, unlocked);
}

void SkinItemCom::DrawHop(bool highlighted, bool locked) {
    // Draw comes first because it turns the tick back on; hiding the tick before it would have no
    // effect.
    Draw(highlighted, locked, false);
    if (Select)
        SetShown(engine::Ref<engine::Transform>(Select->Find("Check")), false);
}

void SkinItemCom::Draw(bool isSelect, bool locked, bool pressable) {
    // Undoes the hidden tick a roulette hop may have left, so a normal selection shows it again.
    if (Select)
        SetShown(engine::Ref<engine::Transform>(Select->Find("Check")), true);
    SetShown(Select, isSelect);
    SetShown(Lock, locked);
    if (Btn)
        Btn->SetInteractable(pressable);
}

void SkinItemCom::Hide() {
    if (Btn)
        Btn->SetInteractable(false);
}

void SkinItemCom::BtnCB() {
    if (!UIRoot::Inst)
        return;
    // The entry does not change its own look here; the panel is told the index and decides what
    // follows.
    if (SkinPanel* panel = UIRoot::Inst->Get<SkinPanel>())
        panel->SelectItem(Index, false);
}

}  // namespace game
