/*
 * Shows the skin cards and sells a random locked skin, settling the save record before anything
 * moves on screen. Init collects the cards and hooks up the buttons, and Close unhooks them.
 * OpenBtnCB pays, unlocks, wears and saves in one go, then starts m_Roulette. From there Update
 * advances the spin and turns its hops into frames, sounds and punches, until Land redraws the
 * cards from the record. One index serves as skin number, position in SkinItems and position in
 * SkinStates, so these must stay in the same order.
 */
#include "game/ui/SkinPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/GameSounds.h"
#include "game/runner/Player.h"
#include "game/ui/SkinItemCom.h"
#include "game/ui/SkinThumbnails.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

// Money equal to the price is enough.
bool CanAfford() {
    return Const::UnlockSkinMoney <= DataContral::GetCurrentWorld().GetMoney();
}

// An index outside the record counts as locked; the range is tested first so the vector is never
// read out of bounds.
bool IsUnlocked(int index) {
    const std::vector<bool>& states = DataContral::GetCurrentWorldData().SkinStates;
    return index >= 0 && static_cast<size_t>(index) < states.size() && states[static_cast<size_t>(index)];
}

// Ascending indices: states {true, false, true, false} give {1, 3}. Empty once everything is
// unlocked.
std::vector<int> LockedSkins() {
    std::vector<int> locked;
    const std::vector<bool>& states = DataContral::GetCurrentWorldData().SkinStates;
    for (size_t i = 0; i < states.size(); ++i) {
        if (!states[i])
            locked.push_back(static_cast<int>(i));
    }
    return locked;
}

// Extra scale at the moment of the punch: a hop swells the card to 1.08, the landing to 1.22.
constexpr float kHopPunch = 0.08f;
constexpr float kLandPunch = 0.22f;
/// Seconds for a punched card to settle back to its size.
constexpr float kPunchSettle = 0.18f;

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

void SkinPanel::Update() {
    const float dt = engine::Time::GetUnscaledDeltaTime();
    // Comes before the early return, so a punch can finish settling with no spin running.
    SettlePunch(dt);
    if (!m_Roulette.IsSpinning())
        return;
    const bool landed = m_Roulette.HasLanded();
    // A long frame may pass several hops at once. Advance reports them as one move, so only the
    // card reached last is framed and a single tick is played.
    if (m_Roulette.Advance(dt)) {
        if (m_Roulette.HasLanded() && !landed) {
            Land();
        } else {
            DrawHop(m_Roulette.GetHighlighted());
            GameSounds::Play(GameSounds::MultiplierTick);
            Punch(m_Roulette.GetHighlighted(), kHopPunch);
        }
    }
    // The spin may have ended in this very step. OpenBtnCB left the button disabled, and this is
    // the one frame that brings it back, since later frames return above.
    if (!m_Roulette.IsSpinning())
        RefreshOpenBtn();
}

void SkinPanel::Init() {
    BasePanel::Init();
    SkinThumbnails::Ensure();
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
    // The index is the one already worn, so without isInit SelectItem would return early and leave
    // the cards undrawn.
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
    // On init the index comes from the record itself, so the checks and the write are skipped and
    // only the drawing is left.
    if (!isInit) {
        if (index == world.CurrentSkinIndex)
            return;
        // Only an unlocked skin can be worn; the entry's dead button is not the only way in.
        if (index < 0 || static_cast<size_t>(index) >= world.SkinStates.size() ||
            !world.SkinStates[static_cast<size_t>(index)])
            return;
        world.CurrentSkinIndex = index;
    }
    DrawList(index);
    if (Player::Inst)
        Player::Inst->SelectSkin();
}

void SkinPanel::DrawList(int selected) {
    for (size_t i = 0; i < SkinItems.size(); ++i) {
        if (SkinItems[i])
            SkinItems[i]->ChangeState(static_cast<int>(i) == selected);
    }
}

// The won skin is already unlocked in the record, so it is passed as locked by hand. With 1 and 3
// locked and 3 won, the record alone would open the padlock on 3 at the first hop and give the
// draw away.
void SkinPanel::DrawHop(int highlighted) {
    const int won = m_Roulette.GetTarget();
    for (const engine::Ref<SkinItemCom>& item : SkinItems) {
        if (item)
            item->DrawHop(item->Index == highlighted, item->Index == won || !IsUnlocked(item->Index));
    }
}

void SkinPanel::Land() {
    // DrawList goes by the record instead of DrawHop's disguise, so the won card's padlock opens
    // here.
    DrawList(m_Roulette.GetTarget());
    Punch(m_Roulette.GetTarget(), kLandPunch);
    GameSounds::Play(GameSounds::MultiplierStop);
    GameServices::Sdk().TriggerHaptic("light");
}

void SkinPanel::Punch(int index, float scale) {
    // Only one card is tracked at a time. The previous one is put back to scale 1 first, or it
    // would stay swollen once m_PunchIndex moves on.
    if (m_PunchIndex >= 0 && m_PunchIndex != index) {
        m_Punch = 0.0f;
        SettlePunch(0.0f);
    }
    m_PunchIndex = index;
    m_Punch = scale;
    // A zero step applies the new scale at once instead of a frame later.
    SettlePunch(0.0f);
}

void SkinPanel::SettlePunch(float dt) {
    if (m_PunchIndex < 0 || static_cast<size_t>(m_PunchIndex) >= SkinItems.size() ||
        !SkinItems[static_cast<size_t>(m_PunchIndex)])
        return;
    // The rate is the same for both punches, about 1.22 per second: a landing settles in 0.18 s, a
    // hop in about 0.065 s. The first hops are only 0.045 s apart, so Punch often cuts one short.
    m_Punch = std::max(0.0f, m_Punch - dt * kLandPunch / kPunchSettle);
    const float s = 1.0f + m_Punch;
    SkinItems[static_cast<size_t>(m_PunchIndex)]->GetTransform().SetLocalScale(engine::Vector3(s, s, 1.0f));
    if (m_Punch <= 0.0f)
        m_PunchIndex = -1;
}

void SkinPanel::OpenBtnCB() {
    if (!DataContral::Player)
        return;
    WorldModel& world = DataContral::GetCurrentWorld();
    // The all-unlocked test must pass before GetRandomLockSkinIndex is asked for a locked skin.
    if (m_Roulette.IsSpinning() || world.IsAllSkinUnlock() || !CanAfford()) {
        GameSounds::Play(GameSounds::Refused);
        RefreshOpenBtn();
        return;
    }
    // Taken before UnlockSkin, while k still counts as locked; otherwise the highlight would hop
    // over a list without the winner.
    const std::vector<int> locked = LockedSkins();
    const int k = world.GetRandomLockSkinIndex();
    // The money goes first: its change redraws the cards from the record, where k is still
    // locked, so the draw stays hidden until the roulette lands on it.
    world.AddMoney(-Const::UnlockSkinMoney);
    world.UnlockSkin(k);
    DataContral::GetCurrentWorldData().CurrentSkinIndex = k;
    // Saved before the spin: closing the panel or the game mid-roulette keeps the skin and
    // never charges again.
    DataContral::SaveData();
    if (Player::Inst)
        Player::Inst->SelectSkin();
    GameSounds::Play(GameSounds::Purchase);
    // Start comes before the calls below: DrawHop needs the new target to keep its padlock shut,
    // and RefreshOpenBtn disables the button only if the spin is already on.
    m_Roulette.Start(locked, k);
    DrawHop(m_Roulette.GetHighlighted());
    Punch(m_Roulette.GetHighlighted(), kHopPunch);
    RefreshOpenBtn();
}

void SkinPanel::RefreshOpenBtn() {
    if (!OpenBtn || !DataContral::Player)
        return;
    OpenBtn->GetGameObject().SetActive(!DataContral::GetCurrentWorld().IsAllSkinUnlock());
    OpenBtn->SetInteractable(CanAfford() && !m_Roulette.IsSpinning());
}

}  // namespace game
