/*
 * Fills the arena with copies of one switched-off template person and runs the visit's clock.
 * Copies can be prepared before the map wakes: MakePeopleAhead stores them in static lists tied to
 * the template in s_AheadOf, and CreatAI takes from that stock before it instantiates anything.
 * Awake must find the spawn areas and the template before Start creates the first crowd. IRuning
 * then counts down beside the spawning in Update, and finally shows the reward and switches the
 * player off.
 */
#include "game/freeroam/AIMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"
#include "game/foundation/Localization.h"
#include "game/freeroam/DebugShowPoint.h"
#include "game/freeroam/FreePlayer.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"

namespace game {

void AIMap::Awake() {
    Inst = this;
    Points.clear();
    for (DebugShowPoint* p : GetGameObject().GetComponentsInChildren<DebugShowPoint>())
        Points.push_back(p);
    // The template is switched off so that its copies can be placed before they wake.
    BaseAI = GetTransform().Find("People/AI");
    if (Points.empty() || BaseAI == nullptr)
        engine::Log::Error("AIMap '" + GetGameObject().GetName() +
                           "' needs a spawn area and the person People/AI");
    else
        BaseAI->GetGameObject().SetActive(false);
}

void AIMap::Start() {
    // The upper bound is exclusive, hence the + 1. The crowd thus never exceeds kMaxFirstCrowd,
    // the number at which MakePeopleAhead stops.
    const int n = engine::Random::Range(40, kMaxFirstCrowd + 1);
    for (int i = 0; i < n; ++i)
        CreatAI();
    StartCoroutine(IRuning());
}

void AIMap::Update() {
    TimeValue += engine::Time::GetDeltaTime();
    if (TimeValue > kSpawnInterval) {
        TimeValue = 0.0f;
        CreatAI();
    }
}

engine::Vector3 AIMap::GetRandomPos() const {
    if (Points.empty())
        return GetTransform().GetPosition();
    return Points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Points.size())))]
        ->GetRandomPos();
}

// The stock is static and outlives a map, so it is freed here only if it was copied from this
// map's template. Copies prepared for another arena stay.
void AIMap::OnDestroy() {
    if (s_AheadOf == BaseAI)
        DropPeopleAhead();
}

void AIMap::CreatAI() {
    if (BaseAI == nullptr)
        return;
    engine::GameObject* person = TakePersonAhead();
    if (person != nullptr)
        engine::AdoptCopy(*person, BaseAI->GetParent());
    else
        person = engine::Instantiate(BaseAI->GetGameObject(), BaseAI->GetParent());
    // The position is set before waking, because AI::Start records where the person stands as its
    // first OldPos.
    person->GetTransform().SetPosition(GetRandomPos());
    person->SetActive(true);
}

engine::GameObject* AIMap::TakePersonAhead() {
    // Copies of another template do not belong in this crowd, so they are freed and the caller
    // instantiates instead.
    if (s_AheadOf != BaseAI) {
        DropPeopleAhead();
        return nullptr;
    }
    // A stored copy may have been destroyed in the meantime; its reference is then empty and the
    // next one is tried.
    while (!s_PeopleAhead.empty()) {
        engine::GameObject* person = s_PeopleAhead.back().Get();
        s_PeopleAhead.pop_back();
        if (person != nullptr)
            return person;
    }
    return nullptr;
}

// Meant to be called repeatedly, as the stock grows across calls. With a count of 10, five calls
// make 50 copies, and the sixth adds 9 and returns true. If the roots hold a different template,
// or none, the old stock is freed first.
bool AIMap::MakePeopleAhead(const std::vector<engine::GameObject*>& roots, int count) {
    engine::Transform* person = nullptr;
    for (size_t i = 0; person == nullptr && i < roots.size(); ++i) {
        if (roots[i]->GetComponent<AIMap>() != nullptr)
            person = roots[i]->GetTransform().Find("People/AI");
    }
    if (s_AheadOf != person)
        DropPeopleAhead();
    if (person == nullptr)
        return true;
    s_AheadOf = person;
    for (int i = 0; i < count && static_cast<int>(s_PeopleAhead.size()) < kMaxFirstCrowd; ++i) {
        engine::GameObject* copy = engine::InstantiateAhead(person->GetGameObject());
        // The crowd's Awake switches its template off before the first copy is made.
        copy->SetActive(false);
        s_PeopleAhead.emplace_back(copy);
    }
    return static_cast<int>(s_PeopleAhead.size()) >= kMaxFirstCrowd;
}

void AIMap::DropPeopleAhead() {
    for (const engine::Ref<engine::GameObject>& copy : s_PeopleAhead)
        engine::DestroyImmediate(copy.Get());
    s_PeopleAhead.clear();
    s_AheadOf = engine::Ref<engine::Transform>();
}

int AIMap::CountPeopleAhead() {
    int n = 0;
    for (const engine::Ref<engine::GameObject>& copy : s_PeopleAhead)
        n += copy ? 1 : 0;
    return n;
}

// An income value of 1.5 gives 50. Without a player the income counts as 0 and the reward is 20.
float AIMap::GetReward() {
    const float income = DataContral::Player ? DataContral::GetCurrentWorld().Income.GetValue() : 0.0f;
    return (income + 1.0f) * 20.0f;
}

engine::Routine AIMap::IRuning() {
    const int t = Const::PlayTime;
    SecondsLeft = t;
    MainPanel* panel = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
    // The panel may be destroyed during the waits below, so it is held by a reference that is
    // tested again each second.
    engine::Ref<MainPanel> main(panel);
    if (main) {
        main->HideButtom();
        if (main->TimeTra)
            main->TimeTra->GetGameObject().SetActive(true);
        if (main->TimeProgress) {
            main->TimeProgress->SetFillAmount(1.0f);
            engine::DOFillAmount(*main->TimeProgress, 0.0f, static_cast<float>(t))
                .SetEase(engine::Ease::Linear);
        }
        if (main->TimeValue)
            main->TimeValue->SetText(std::to_string(t));
    }
    // For t = 3 the text goes to 2, 1 and 0, one second apart, while the bar empties over the same
    // 3 seconds. SecondsLeft is updated even without a panel.
    for (int i = 0; i < t; ++i) {
        co_await engine::WaitForSeconds{1.0f};
        SecondsLeft = t - 1 - i;
        if (main && main->TimeValue)
            main->TimeValue->SetText(Localization::Format("freeroam.seconds", {std::to_string(t - 1 - i)}));
    }
    if (UIRoot::Inst) {
        if (WinPanel* win = UIRoot::Inst->Add<WinPanel>())
            win->SetMoney(GetReward(), false);
    } else {
        engine::Log::Info("AIMap: the visit is over but there is no UI root for the win panel");
    }
    if (FreePlayer::Inst)
        FreePlayer::Inst->GetGameObject().SetActive(false);
}

}  // namespace game
