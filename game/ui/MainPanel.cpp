/*
 * Drives the main screen: it binds its parts by path in Awake, fills and hooks them in Init, and
 * passes button presses on to the run, the boss attack and other panels. Money is credited to the
 * world model first, and the counter then shows the balance less m_CoinsInFlight, which a coin
 * shower raises at its start and lowers at its end. The money listener lives from Awake to
 * OnDestroy, while the button listeners live from Init to Close. Missing nodes leave empty
 * references, which the methods test before use.
 */
#include "game/ui/MainPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/Localization.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/GameContral.h"
#include "game/runner/InputManager.h"
#include "game/runner/Player.h"
#include "game/ui/EvolutionPanel.h"
#include "game/ui/UIGraphicRaycaster.h"
#include "game/ui/UIRoot.h"
#include "game/ui/VFX.h"

namespace game {

namespace {

// A path that is not found gives an empty Ref, so a template without that node only loses the
// feature that uses it.
engine::Ref<engine::Transform> Node(engine::Transform& root, const char* path) {
    return engine::Ref<engine::Transform>(root.Find(path));
}

void SetActive(const engine::Ref<engine::Transform>& node, bool active) {
    if (node)
        node->GetGameObject().SetActive(active);
}

// Serves references to components such as buttons and cards; a Ref to a Transform matches the
// plain overload above exactly, and that one is preferred.
template <class T>
void SetActive(const engine::Ref<T>& part, bool active) {
    if (part)
        part->GetGameObject().SetActive(active);
}

// Without player data this reports 0, so the panel is laid out as for the first level.
int SavedLevel() {
    return DataContral::playerData ? DataContral::playerData->Level : 0;
}

// Where a coin of the parent's space sits for a target given in world space.
engine::Vector3 InParentSpace(const engine::Transform& coin, const engine::Transform& target) {
    const engine::Transform* parent = coin.GetParent();
    return parent ? parent->InverseTransformPoint(target.GetPosition()) : target.GetPosition();
}

// The scale is set to 1 before the punch so that a punch starting while another is still running
// does not build on a half-enlarged icon, and again at the end so no remainder is left. The
// callback holds a Ref because the target may be gone after 0.3 s.
void PunchBack(engine::Transform& target) {
    target.SetLocalScale(engine::Vector3(1.0f));
    engine::Ref<engine::Transform> ref(&target);
    engine::DOPunchScale(target, engine::Vector3(0.2f), 0.3f, 60, 0).OnComplete([ref] {
        if (ref)
            ref->SetLocalScale(engine::Vector3(1.0f));
    });
}

// Out of sight, then back to the pool.
void Retire(const engine::Ref<engine::Transform>& coin) {
    if (!coin)
        return;
    coin->SetLocalPosition(engine::Vector3(0.0f, 3000.0f, 0.0f));
    VFX::RemoveResources(*coin);
}

// Takes a coin from the pool under parent, tipped at random at pos, and bursts it outward; then
// gets the coin when the burst ends, if it is still there.
template <class Then>
void BurstCoin(engine::Transform* parent, const engine::Vector3& pos, Then then) {
    engine::Transform* spawned = VFX::GetResources("MoneyIcon", parent);
    if (spawned == nullptr)
        return;
    engine::Ref<engine::Transform> coin(spawned);
    // Earlier effects shrink their coins to 0.4 or 0 before giving them back, so scale and tilt
    // are set afresh on each use.
    spawned->SetLocalScale(engine::Vector3(1.0f));
    spawned->SetLocalEulerAngles({0.0f, 0.0f, engine::Random::Range(-90.0f, 90.0f)});
    spawned->SetPosition(pos);
    // The burst ends at a random point up to 150 local units from the start: c = (0.6, -0.8) moves
    // the coin by (90, -120). Its local z is brought to 0 on the way.
    const engine::Vector2 c = engine::Random::InsideUnitCircle();
    const engine::Vector3 start = spawned->GetLocalPosition();
    engine::DOLocalMove(*spawned, {start.x + 150.0f * c.x, start.y + 150.0f * c.y, 0.0f}, 0.5f)
        .OnComplete([coin, then] {
            if (coin)
                then(coin);
        });
}

}  // namespace

void MainPanel::Awake() {
    engine::Transform& self = GetTransform();
    MoneyTxt = self.FindComponent<engine::Text>("Top/Money/Num");
    SettingBtn = self.FindComponent<engine::Button>("Top/Setting");
    SkinBtn = self.FindComponent<engine::Button>("Buttom/Skin");
    CoinIconTra = Node(self, "Top/Money");
    ButtomTra = Node(self, "Buttom");
    Icons = Node(self, "Top/Icons");
    Top = Node(self, "Top");
    StartBtn = self.FindComponent<engine::Button>("Buttom/Start");
    AttackBtn = self.FindComponent<engine::Button>("Battle/Attack");
    EvolutionBtn = self.FindComponent<engine::Button>("Buttom/Evolution/Evolution");
    Speed = self.FindComponent<BaseItemCom>("Buttom/Speed");
    Num = self.FindComponent<BaseItemCom>("Buttom/Num");
    Income = self.FindComponent<BaseItemCom>("Buttom/Income");
    Level = Node(self, "Level");
    StartIcons = Node(self, "Buttom/Levels/StartIcons");
    EndIcons = Node(self, "Buttom/Levels/EndIcons");
    Evolution = Node(self, "Buttom/Evolution");
    Battle = Node(self, "Battle");
    TimeTra = Node(self, "Time");
    TimeProgress = self.FindComponent<engine::Image>("Time/TimeProgress");
    TimeValue = self.FindComponent<engine::Text>("Time/TimeValue");
    SetActive(Battle, false);
    SetActive(TimeTra, false);
    // Subscribed here rather than in Init, so the counter follows money changes for the object's
    // whole life. The flag records it for OnDestroy, which removes the same object and method
    // pair.
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(this, &MainPanel::OnMoneyChange));
    m_ListensToMoney = true;
}

void MainPanel::OnDisable() {
    // The coin routines stop with the panel: what they carried is already credited.
    m_CoinsInFlight = 0;
    RefreshMoneyText();
}

void MainPanel::OnDestroy() {
    if (m_ListensToMoney)
        EvtDispatcher::RemoveListener(Events::OnMoneyChange, Callback(this, &MainPanel::OnMoneyChange));
    m_ListensToMoney = false;
}

void MainPanel::OnMoneyChange(const ObjectArray&) {
    RefreshMoneyText();
}

void MainPanel::Init() {
    // This works before the player exists too: RefreshMoneyText then leaves the text as it is.
    RefreshMoneyText();
    if (SettingBtn)
        SettingBtn->onClick.AddListener(this, [this] { SettingBtnCB(); });
    if (StartBtn)
        StartBtn->onClick.AddListener(this, [this] { StartBtnCB(); });
    if (SkinBtn)
        SkinBtn->onClick.AddListener(this, [this] { SkinBtnCB(); });
    if (AttackBtn)
        AttackBtn->onClick.AddListener(this, [this] { AttackBtnCB(); });
    if (EvolutionBtn)
        EvolutionBtn->onClick.AddListener(this, [this] { EvolutionBtnCB(); });
    RefreshLevel();
    RefreshEvolutionProgress();
    // The cards receive pointers into the current world's upgrades, so they are set up only when
    // there is a player. They come after RefreshEvolutionProgress, whose GetProgress call may
    // advance the ranks of those same upgrades.
    if (DataContral::Player) {
        WorldModel& world = DataContral::GetCurrentWorld();
        if (Speed)
            Speed->Init(&world.Speed);
        if (Num)
            Num->Init(&world.Num);
        if (Income)
            Income->Init(&world.Income);
    }
    const int level = SavedLevel();
    if (level <= 0) {
        // The first level shows only the start button.
        SetActive(SkinBtn, false);
        SetActive(Evolution, false);
        SetActive(Speed, false);
        SetActive(Num, false);
        SetActive(Income, false);
    }
    // The panel may be destroyed during the 0.1 s wait, so the action holds a Ref instead of a
    // bare this. InitTop reads the sort layer when the wait ends, not now.
    engine::Ref<MainPanel> ref(this);
    ToolManager::inst()->DoAction(0.1f, [ref] {
        if (ref)
            ref->InitTop();
    });
    // The saved level is 0-based, so the popup comes at saved levels 5, 10, 15 and so on, shown to
    // the player as 6, 11 and 16. The lower bound keeps out level 0, which also divides by 5.
    // HasShowNewLevel is asked with a key such as "Level5" and skips a popup already shown.
    if (level >= 2 && level % 5 == 0 && DataContral::Player &&
        !DataContral::Player->HasShowNewLevel("Level" + std::to_string(level))) {
        if (UIRoot::Inst)
            UIRoot::Inst->AddByName("NewLevelPanel");
    }
}

// Listeners are removed by owner, so one call per button drops what Init added. The money listener
// is not touched here; OnDestroy removes it.
void MainPanel::Close() {
    for (const engine::Ref<engine::Button>& button :
         {SettingBtn, StartBtn, SkinBtn, AttackBtn, EvolutionBtn}) {
        if (button)
            button->onClick.RemoveListener(this);
    }
}

void MainPanel::RefreshMoneyText() {
    // The balance already contains money whose coins are still flying: with 600 in the world and
    // 100 in flight, the counter reads 500.
    if (MoneyTxt && DataContral::Player)
        MoneyTxt->SetText(UIRoot::GetNumStr(DataContral::GetCurrentWorld().GetMoney() - m_CoinsInFlight, 0));
}

void MainPanel::SetMoney(float value) {
    DataContral::AddMoney(value);
}

std::string MainPanel::GetLevelTitle(int level) {
    return Localization::Format("main.level", {std::to_string(level + 1)});
}

void MainPanel::RefreshLevel() {
    const int level = SavedLevel();
    // Five levels make a stage and five stages a cycle of 25; after stage 4 comes stage 0 again.
    if (StartIcons)
        ToolManager::SetAllChildActiveState(*StartIcons, false, {(level % 25) / 5});
    if (EndIcons)
        ToolManager::SetAllChildActiveState(*EndIcons, false, {((level + 5) % 25) / 5});
    if (Level) {
        if (auto* title = Level->GetGameObject().GetComponent<engine::Text>())
            LocalizedText::Show(title->GetGameObject(), "main.level", {std::to_string(level + 1)});
    }
    engine::Transform* list = GetTransform().Find("Buttom/Levels/List");
    if (list == nullptr)
        return;
    // Position within the stage. For saved level 23 it is 3, so entries 0 to 2 get icon 1
    // (passed), entry 3 gets icon 2 (current) and entry 4 gets icon 0 (ahead).
    const int current = level % 5;
    for (int i = 0; i < list->GetChildCount(); ++i) {
        const int icon = i < current ? 1 : (i == current ? 2 : 0);
        ToolManager::SetAllChildActiveState(*list->GetChild(i), false, {icon});
    }
}

void MainPanel::RefreshEvolutionProgress() {
    if (!Evolution || !DataContral::Player)
        return;
    WorldModel& world = DataContral::GetCurrentWorld();
    // GetProgress is also where the three upgrades advance a rank together.
    const float progress = world.GetProgress();
    if (auto bar = Evolution->FindComponent<engine::Image>("Back/Progress"))
        bar->SetFillAmount(progress);
    // Read after GetProgress, so that a rank gained inside that call is already counted in the
    // icons and the number below.
    const int rank = world.Num.GetRank();
    const std::vector<int>& thresholds = DataContral::Config.EvolutionaryLVs;
    // An empty threshold table makes this -1: the number is then skipped, and the rank check at
    // the end hides the bar and the next icon.
    const int last = static_cast<int>(thresholds.size()) - 1;
    if (last >= 0) {
        // The next stage is capped at the last one: with six thresholds last is 5, so rank 5 asks
        // for stage 5 again and not for a stage 6 outside the table.
        if (auto maxNum = Evolution->FindComponent<engine::Text>("Image/MaxNum"))
            maxNum->SetText(std::to_string(Player::GetStageTipNumber(std::min(last, rank + 1))));
    }
    if (engine::Transform* icons = Evolution->Find("StartIcons"))
        ToolManager::SetAllChildActiveState(*icons, false, {rank});
    // Kept in a variable because the last-stage case below hides the whole node, after its
    // children have been set for rank + 1.
    engine::Transform* next = Evolution->Find("EndIcons");
    if (next != nullptr)
        ToolManager::SetAllChildActiveState(*next, false, {rank + 1});
    if (rank >= last) {
        // The last stage has no next one.
        if (engine::Transform* back = Evolution->Find("Back"))
            back->GetGameObject().SetActive(false);
        if (next != nullptr)
            next->GetGameObject().SetActive(false);
    }
}

// The order belongs to a Canvas on the Top node itself; without one the call changes nothing.
void MainPanel::SetTopOrder(int order) {
    if (!Top)
        return;
    if (auto* canvas = Top->GetGameObject().GetComponent<engine::Canvas>())
        canvas->SetSortingOrder(order);
}

void MainPanel::InitTop() {
    if (!Top)
        return;
    engine::GameObject& top = Top->GetGameObject();
    // An existing raycaster is reused, so calling InitTop again does not stack a second one on the
    // bar.
    auto* raycaster = top.GetComponent<UIGraphicRaycaster>();
    if (raycaster == nullptr)
        raycaster = top.AddComponent<UIGraphicRaycaster>();
    const int uiLayer = engine::Physics::NameToLayer("UI");
    // The mask has one bit per layer: layer 5 gives 1 << 5 = 32. A negative result means the layer
    // is not defined; shifting by it would be undefined behaviour, so the mask becomes 0 and
    // selects no layer.
    raycaster->SetLayerMask(uiLayer >= 0 ? (1 << uiLayer) : 0);
    raycaster->IgnoreReversedGraphics = false;
    SetTopOrder(GetCurrentSortLayer() + 1);
}

void MainPanel::ShowTop() {
    // One below LoadPanel::kSortLayer (1000), so the loading screen still covers the bar. Raising
    // this value to 1000 or more would break that.
    SetTopOrder(999);
}

void MainPanel::HideTop() {
    // This is the panel's own order, one lower than the order InitTop gives the bar.
    SetTopOrder(GetCurrentSortLayer());
}

void MainPanel::HideLevelTitle() {
    SetActive(Level, false);
    if (engine::Transform* back = GetTransform().Find("LevelBack"))
        back->GetGameObject().SetActive(false);
}

void MainPanel::ShowBattle() {
    SetActive(Battle, true);
}

void MainPanel::HideBattle() {
    SetActive(Battle, false);
}

void MainPanel::ShowButtom() {
    SetActive(ButtomTra, true);
}

void MainPanel::HideButtom() {
    SetActive(ButtomTra, false);
}

void MainPanel::SettingBtnCB() {
    if (UIRoot::Inst)
        UIRoot::Inst->AddByName("SettingPanel");
}

void MainPanel::SkinBtnCB() {
    if (UIRoot::Inst)
        UIRoot::Inst->AddByName("SkinPanel");
}

void MainPanel::EvolutionBtnCB() {
    // Viewing the evolution stages, not unlocking one.
    EvolutionPanel::Open(false);
}

void MainPanel::StartBtnCB() {
    HideButtom();
    if (InputManager* input = InputManager::Instance())
        input->IsReady = true;
    if (GameContral::Inst)
        GameContral::Inst->StartPlay();
}

float MainPanel::GetAttackMultiple(float z) {
    // The pointer swings on both sides of upright: just below 360 is a small angle the other way.
    const float a = std::fabs(z > 90.0f ? 360.0f - z : z);
    // The limits are exclusive and the bands mirror each other: 350 becomes 10 and gives 1.2, 300
    // becomes 60 and gives 0.7, and exactly 19 already falls to 1.0. Angles from 65 through 295
    // give 0.5.
    if (a < 19.0f)
        return 1.2f;
    if (a < 42.0f)
        return 1.0f;
    if (a < 65.0f)
        return 0.7f;
    return 0.5f;
}

void MainPanel::AttackBtnCB() {
    // Stays 0 when the pointer node is not found, which GetAttackMultiple rates as upright, 1.2.
    float z = 0.0f;
    if (Battle) {
        if (engine::Transform* point = Battle->Find("Multiple/Point"))
            z = point->GetLocalEulerAngles().z;
    }
    // The multiplier is fixed from the angle at the moment of the press, before the attack control
    // is hidden and the player strikes.
    const float multiple = GetAttackMultiple(z);
    HideBattle();
    if (Player::Inst)
        Player::Inst->AttackBoss(multiple);
}

void MainPanel::ShowMoneyTra(const engine::Vector3& pos) {
    CreatOneCoin(pos);
}

// Purely visual: no money is credited and m_CoinsInFlight does not change, so the caller handles
// the amount itself.
void MainPanel::CreatOneCoin(const engine::Vector3& pos) {
    if (!Top || !CoinIconTra)
        return;
    engine::Transform* spawned = VFX::GetResources("MoneyIcon", Top.Get());
    if (spawned == nullptr)
        return;
    engine::Ref<engine::Transform> coin(spawned);
    spawned->SetLocalScale(engine::Vector3(1.0f));
    spawned->SetPosition(pos);
    // The callback below can run after this panel is gone, so it keeps its own references to the
    // coin and the icon and does not use this.
    engine::Ref<engine::Transform> icon = CoinIconTra;
    // The tween works in the coin's local space, so the icon's world position is first converted
    // into the space of the coin's parent. Move, rotation and scale all take 0.5 s, which lets the
    // scale tween's end stand for the arrival.
    engine::DOLocalMove(*spawned, InParentSpace(*spawned, *icon), 0.5f);
    engine::DOLocalRotate(*spawned, engine::Vector3(0.0f), 0.5f);
    engine::DOScale(*spawned, 0.4f, 0.5f).SetEase(engine::Ease::InQuart).OnComplete([coin, icon] {
        if (icon)
            PunchBack(*icon);
        if (coin)
            VFX::RemoveResources(*coin);
    });
}

void MainPanel::CreateObjEffect(const engine::Vector3& pos, double num, engine::Transform* tragetTra,
                                bool isOnlyBlow) {
    // Crediting at the end of the shower lost the money whenever a scene change came first (slow
    // frames stretch the fifteen waits); the coins only show it arriving.
    const bool showCoins = IsActiveAndEnabled();
    // The amount must be in flight before SetMoney, because that call raises OnMoneyChange and
    // redraws the counter. With 500 held and 100 paid, the balance becomes 600 and the text stays
    // at 500; the other order would show 600 first and then drop back. An inactive panel flies no
    // coins, so nothing is held back there.
    if (showCoins)
        m_CoinsInFlight += num;
    SetMoney(static_cast<float>(num));
    if (showCoins)
        StartCoroutine(ICreateObjEffect(pos, num, engine::Ref<engine::Transform>(tragetTra), isOnlyBlow));
}

// Both branches credit exactly once: CreateObjEffect does it through SetMoney, and without a main
// panel AddMoney is called directly. A caller must not add the money itself as well.
void MainPanel::PayWithCoins(const engine::Vector3& pos, double num) {
    MainPanel* main = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
    if (main != nullptr)
        main->CreateObjEffect(pos, num, main->GetCoinIconTra(), false);
    else
        DataContral::AddMoney(static_cast<float>(num));
}

// The parameters are taken by value because the coroutine outlives the call: a reference to the
// caller's position could dangle after the first co_await. The waits add up to 15 * 0.02 + 0.8 =
// 1.1 s.
engine::Routine MainPanel::ICreateObjEffect(engine::Vector3 pos, double num,
                                            engine::Ref<engine::Transform> tragetTra, bool isOnlyBlow) {
    // One shower for the fifteen coins, not fifteen clicks.
    GameSounds::Play(GameSounds::CoinShower);
    for (int i = 0; i < 15; ++i) {
        co_await engine::WaitForSecondsRealtime{0.02f};
        if (isOnlyBlow)
            CreateBlowCoin(pos);
        else
            CreateFlyCoin(pos, tragetTra, i);
    }
    co_await engine::WaitForSecondsRealtime{0.8f};
    // Only this shower's share is released, so overlapping ones stay correct: with 100 and 50 in
    // flight, the end of the first leaves 50. The floor at 0 stops a rounding remainder from
    // making the counter read too high.
    m_CoinsInFlight = std::max(0.0, m_CoinsInFlight - num);
    RefreshMoneyText();
}

void MainPanel::CreateFlyCoin(const engine::Vector3& pos, engine::Ref<engine::Transform> tragetTra,
                              int index) {
    if (!Top)
        return;
    // BurstCoin calls this only while the coin still exists, so it can be dereferenced directly.
    BurstCoin(Top.Get(), pos, [tragetTra, index](const engine::Ref<engine::Transform>& coin) {
        engine::Transform& self = *coin;
        // If the target has gone during the burst, the coin stays where it is for the last half
        // second and is then retired as usual.
        const engine::Vector3 end = tragetTra ? InParentSpace(self, *tragetTra) : self.GetLocalPosition();
        engine::DOLocalMove(self, end, 0.5f).OnComplete([coin, tragetTra, index] {
            Retire(coin);
            // Only the first coin punches the icon, so a shower gives one bounce instead of
            // fifteen restarts.
            if (index == 0 && tragetTra)
                PunchBack(*tragetTra);
        });
        engine::DOLocalRotate(self, engine::Vector3(0.0f), 0.5f);
        engine::DOScale(self, 0.4f, 0.5f).SetEase(engine::Ease::InQuart);
    });
}

// These coins have no target: after the burst they shrink away in 0.2 s. The counter still waits
// for the end of ICreateObjEffect.
void MainPanel::CreateBlowCoin(const engine::Vector3& pos) {
    if (!Icons)
        return;
    BurstCoin(Icons.Get(), pos, [](const engine::Ref<engine::Transform>& coin) {
        engine::DOScale(*coin, 0.0f, 0.2f).SetEase(engine::Ease::OutBack).OnComplete([coin] {
            Retire(coin);
        });
    });
}

void MainPanel::ShowMoney(const engine::Vector3& startPos, double num, bool isShowTip) {
    // An empty CoinIconTra passes null, which the shower accepts; the money is credited either
    // way.
    CreateObjEffect(startPos, num, CoinIconTra.Get(), false);
    if (isShowTip)
        ShowTip(startPos, static_cast<float>(num));
}

void MainPanel::ShowTip(const engine::Vector3& pos, float num) {
    if (!Top)
        return;
    engine::Transform* tip = VFX::GetResources("UITip", Top.Get());
    if (tip == nullptr)
        return;
    tip->SetLocalScale(engine::Vector3(1.0f));
    tip->SetPosition(pos);
    if (engine::Transform* text = tip->Find("Tip/Text")) {
        if (auto* label = text->GetGameObject().GetComponent<engine::Text>())
            label->SetText("$ " + UIRoot::GetNumStr(num, 0));
    }
    // Activated last, so the tip appears with its scale, position and text already set.
    tip->GetGameObject().SetActive(true);
}

}  // namespace game
