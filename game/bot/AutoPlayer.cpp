#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/app/RunReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/data/BaseItemModel.h"
#include "game/data/DataContral.h"
#include "game/data/PlayerInfo.h"
#include "game/data/WorldModel.h"
#include "game/freeroam/FreePlayer.h"
#include "game/runner/GameContral.h"
#include "game/runner/InputManager.h"
#include "game/runner/Player.h"
#include "game/tutorial/EventPermeate.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/ui/BaseItemCom.h"
#include "game/ui/EvolutionPanel.h"
#include "game/ui/FailPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/NewLevelPanel.h"
#include "game/ui/NewSkinPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"

namespace game {

namespace {

using engine::InputFeed;
using engine::Vector2;

// Units of lateral target per screen width of drag: 4 per unit of drag, times the input
// manager's default sensitivity of 1.5.
constexpr float kTargetPerScreen = 6.0f;

using BotClock = std::chrono::steady_clock;

// The layout is the game's work, done early because the bot asks where a control is; its time is
// added to gameSeconds so that it stays in the game's frame time.
std::optional<Vector2> ScreenCentre(engine::Transform* element, double& gameSeconds) {
    if (element == nullptr || !element->GetGameObject().IsActiveInHierarchy())
        return std::nullopt;
    auto* rect = element->GetGameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        return std::nullopt;
    const BotClock::time_point start = BotClock::now();
    engine::UiSystem::Layout();
    gameSeconds += std::chrono::duration<double>(BotClock::now() - start).count();
    const auto corners = rect->GetWorldCorners();
    return Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

// What the tutorial's hand points at while its relay swallows every other click; none otherwise.
engine::GameObject* TutorialTarget(UIRoot& ui) {
    TutorialPanel* tutorial = ui.Get<TutorialPanel>();
    if (tutorial == nullptr || !tutorial->ClickRoot || !tutorial->ClickRoot->IsActiveInHierarchy())
        return nullptr;
    EventPermeate* relay = tutorial->GetRelay();
    return relay != nullptr && relay->target ? relay->target.Get() : nullptr;
}

float Money() {
    return DataContral::Player ? DataContral::GetCurrentWorld().GetMoney() : 0.0f;
}

int SavedLevel() {
    return DataContral::playerData ? DataContral::playerData->Level : 0;
}

// The bot's own work is not the game's: --report gives it as bot_time_ms, out of frame_time_ms.
// What the game did for it on the way (gameSeconds) stays the game's.
class BotTimer {
public:
    explicit BotTimer(double& gameSeconds) : m_GameSeconds(gameSeconds), m_Start(BotClock::now()) {
        m_GameSeconds = 0.0;
    }
    ~BotTimer() {
        const std::chrono::duration<double> spent = BotClock::now() - m_Start;
        engine::RunReport::AddAsideTime("bot", std::max(0.0, spent.count() - m_GameSeconds));
    }
    BotTimer(const BotTimer&) = delete;
    BotTimer& operator=(const BotTimer&) = delete;

private:
    double& m_GameSeconds;
    BotClock::time_point m_Start;
};

}  // namespace

bool AutoPlayer::Click(engine::Transform* element) {
    if (m_Pressed || m_ClickPending)
        return false;
    const std::optional<Vector2> at = ScreenCentre(element, m_GameSeconds);
    if (!at)
        return false;
    m_Pointer = *at;
    InputFeed::PointerDown(m_Pointer);
    m_Pressed = true;
    m_ClickPending = true;
    m_Cooldown = 6;
    return true;
}

void AutoPlayer::Hold(Vector2 at) {
    m_Pointer = at;
    InputFeed::PointerDown(at);
    m_Pressed = true;
}

void AutoPlayer::Release() {
    if (!m_Pressed)
        return;
    InputFeed::PointerUp(m_Pointer);
    m_Pressed = false;
}

bool AutoPlayer::PointerNearUpright(engine::Transform& pointer, float maxAngle) {
    const float z = pointer.GetLocalEulerAngles().z;
    const float signedAngle = z > 180.0f ? z - 360.0f : z;
    const float step = m_HaveAngle ? signedAngle - m_LastAngle : 0.0f;
    const bool known = m_HaveAngle && std::abs(step) < 45.0f;
    m_LastAngle = signedAngle;
    m_HaveAngle = true;
    // The press lands next frame and the click on the one after; the panel reads the pointer then.
    return known && std::abs(signedAngle + 2.0f * step) < maxAngle;
}

AutoPlayer& AutoPlayer::Create() {
    engine::GameObject* go = engine::GameObject::Create("AutoPlayer");
    engine::DontDestroyOnLoad(go);
    AutoPlayer* bot = go->AddComponent<AutoPlayer>();
    Inst = engine::Ref<AutoPlayer>(bot);
    return *bot;
}

void AutoPlayer::Update() {
    const BotTimer timer(m_GameSeconds);
    if (m_Cooldown > 0)
        --m_Cooldown;
    if (m_ClickPending) {
        InputFeed::PointerUp(m_Pointer);
        m_ClickPending = false;
        m_Pressed = false;
        return;
    }
    if (engine::Time::GetFrameCount() % 60 == 0)
        engine::RunReport::SetCounter("money", Money());
    const float time = static_cast<float>(engine::Time::GetTime());
    UIRoot* ui = UIRoot::Inst.Get();

    if (ui != nullptr) {
        // The popups sit above the result and main panels, so they are answered first: on from a
        // new skin, and yes to the free-roam visit (unless Arena is off).
        if (NewSkinPanel* skin = ui->Get<NewSkinPanel>()) {
            Release();
            if (skin->GetBtn && m_Cooldown == 0)
                Click(&skin->GetBtn->GetTransform());
            return;
        }
        // The evolution panel opens by itself when an upgrade's rank advances; look and close.
        if (EvolutionPanel* evolution = ui->Get<EvolutionPanel>()) {
            Release();
            if (evolution->CloseBtn && m_Cooldown == 0)
                Click(&evolution->CloseBtn->GetTransform());
            return;
        }
        if (NewLevelPanel* offer = ui->Get<NewLevelPanel>()) {
            Release();
            const engine::Ref<engine::Button>& answer = Arena ? offer->GetBtn : offer->CloseBtn;
            if (answer && m_Cooldown == 0)
                Click(&answer->GetTransform());
            return;
        }
        if (WinPanel* win = ui->Get<WinPanel>()) {
            Release();
            if (win->GetGameObject().GetInstanceID() != m_ResultPanel) {
                m_ResultPanel = win->GetGameObject().GetInstanceID();
                m_HaveAngle = false;
                // The arena's payout is not a runner level won.
                if (engine::SceneManager::GetActiveSceneName() != "Play")
                    OnResult(true, 0.0f);
            }
            if (!win->IsFinish && win->Get && win->Point && m_Cooldown == 0 &&
                PointerNearUpright(*win->Point, 12.0f)) {
                const float payout = win->MultipleMoney;
                if (Click(&win->Get->GetTransform())) {
                    char line[96];
                    std::snprintf(line, sizeof line, "AutoPlayer: collect %.0f", payout);
                    engine::Log::Info(line);
                }
            }
            return;
        }
        if (FailPanel* fail = ui->Get<FailPanel>()) {
            Release();
            if (fail->GetGameObject().GetInstanceID() != m_ResultPanel) {
                m_ResultPanel = fail->GetGameObject().GetInstanceID();
                OnResult(false, 0.0f);
                m_Cooldown = 30;  // a moment on the panel, as a player would take
            }
            if (fail->Get && fail->Get->IsInteractable() && m_Cooldown == 0)
                Click(&fail->Get->GetTransform());
            return;
        }
    }

    if (FreePlayer* monster = FreePlayer::Inst.Get();
        monster != nullptr && monster->GetGameObject().IsActiveInHierarchy()) {
        ArenaStep(*monster);
        return;
    }

    // The tutorial lets only the click it asks for through: give it that one. The attack control
    // is left to the finale below, which times its strike.
    if (ui != nullptr) {
        MainPanel* panel = ui->Get<MainPanel>();
        engine::GameObject* target = TutorialTarget(*ui);
        const auto isPanelChild = [&](const char* path) {
            engine::Transform* child = panel != nullptr ? panel->GetTransform().Find(path) : nullptr;
            return child != nullptr && target == &child->GetGameObject();
        };
        if (target != nullptr && !isPanelChild("Battle/Attack")) {
            Release();
            if (m_Cooldown == 0 && Click(&target->GetTransform()) && isPanelChild("Buttom/Start"))
                m_RunStart = time;
            return;
        }
    }

    GameContral* controller = GameContral::Inst.Get();
    if (controller == nullptr || controller->player == nullptr) {
        Release();
        return;
    }
    if (controller->GetGameObject().GetInstanceID() != m_Controller) {
        m_Controller = controller->GetGameObject().GetInstanceID();
        StartLevel();
    }
    m_Planner.Observe(time);

    InputManager* input = InputManager::Instance();
    MainPanel* main = ui != nullptr ? ui->Get<MainPanel>() : nullptr;
    if (input != nullptr && input->IsReady && controller->player->GetGameObject().IsActiveInHierarchy()) {
        m_Phase = Phase::Running;
        RunStep();
        return;
    }
    Release();
    if (main == nullptr)
        return;
    engine::Transform* battle = main->GetBattle();
    if (battle != nullptr && battle->GetGameObject().IsActiveInHierarchy()) {
        if (m_Phase != Phase::Finale) {
            m_Phase = Phase::Finale;
            m_HaveAngle = false;
        }
        engine::Transform* pointer = battle->Find("Multiple/Point");
        if (m_Cooldown == 0 && pointer != nullptr && PointerNearUpright(*pointer, 12.0f))
            Click(battle->Find("Attack"));
        return;
    }
    engine::Transform* bottom = main->GetButtomTra();
    const bool bottomShown = bottom != nullptr && bottom->GetGameObject().IsActiveInHierarchy();
    if (m_RunStart >= 0.0f && bottomShown && time - m_RunStart > 1.0f)
        m_RunStart = -1.0f;  // the press did not take (the panel was still coming in): press again
    if (controller->IsReady && m_RunStart < 0.0f && bottom != nullptr &&
        bottom->GetGameObject().IsActiveInHierarchy()) {
        m_Phase = Phase::Shopping;
        ShopStep();
    }
}

void AutoPlayer::StartLevel() {
    m_Planner.Reset();
    m_Arena.ForgetScene();
    const int level = SavedLevel();
    m_Attempt = level == m_AttemptLevel ? m_Attempt + 1 : 0;
    m_AttemptLevel = level;
    m_Skill = BotSkill(Skill);
    m_Skill.Reset(level, m_Attempt);
    m_Planner.SetHorizon(m_Skill.GetHorizon());
    m_RunStart = -1.0f;
    m_Phase = Phase::Idle;
}

void AutoPlayer::ShopStep() {
    if (m_Cooldown > 0)
        return;
    UIRoot* ui = UIRoot::Inst.Get();
    MainPanel* main = ui != nullptr ? ui->Get<MainPanel>() : nullptr;
    if (main == nullptr)
        return;
    if (Shop) {
        // The cheapest level on offer, the count leading: it is what carries a run through gates
        // and rivals; income next, as it pays for everything else.
        BaseItemCom* pick = nullptr;
        float pickCost = 0.0f;
        const std::pair<BaseItemCom*, float> cards[] = {
            {main->GetNumCom(), 0.75f}, {main->GetIncomeCom(), 0.9f}, {main->GetSpeedCom(), 1.0f}};
        for (const auto& [card, weight] : cards) {
            if (card == nullptr || card->ItemModel == nullptr || !card->GetGameObject().IsActiveInHierarchy())
                continue;
            if (card->ItemModel->IsMax() || !card->ItemModel->CanUp() || !card->Btn ||
                !card->Btn->IsInteractable())
                continue;
            const float cost = card->ItemModel->GetConsume() * weight;
            if (pick == nullptr || cost < pickCost) {
                pick = card;
                pickCost = cost;
            }
        }
        if (pick != nullptr) {
            Click(&pick->Btn->GetTransform());
            return;
        }
    }
    if (Click(main->GetTransform().Find("Buttom/Start")))
        m_RunStart = static_cast<float>(engine::Time::GetTime());
}

void AutoPlayer::RunStep() {
    const float width = static_cast<float>(engine::Screen::GetWidth());
    const float height = static_cast<float>(engine::Screen::GetHeight());
    if (!m_Pressed) {
        Hold(Vector2(width * 0.5f, height * 0.42f));
        return;
    }
    if (!Steer)
        return;  // the finger stays where it went down
    Player& player = *GameContral::Inst->player;
    const float time = static_cast<float>(engine::Time::GetTime());
    if (m_PlanFrame++ % 3 == 0)
        m_Desired = m_Planner.Plan(player, time, m_RunStart);
    const float bound = player.m_MaxXPosition;
    if (bound <= 0.0f)
        return;  // no range marker passed yet: the target cannot move
    const float x = player.GetXPos();
    // Aim the lateral target beyond the wanted line while far from it, so the avatar moves at its
    // full sideways rate, and at the line once close.
    const float aim = m_Skill.Aim(m_Desired, time);
    const float wanted = std::clamp(x + 2.2f * (aim - x), -bound, bound);
    const float delta = (wanted - player.GetTargetPosition()) * 0.5f;
    if (std::abs(delta) < 1e-3f)
        return;
    const float next = m_Pointer.x + delta / kTargetPerScreen * width;
    if (next < 0.0f || next > width) {
        Release();  // out of room on the screen: lift and put the finger down again mid-screen
        return;
    }
    m_Pointer.x = next;
    InputFeed::PointerMove(m_Pointer);
}

void AutoPlayer::ArenaStep(FreePlayer& monster) {
    const int visits = m_Arena.GetVisits();
    m_Arena.Observe(monster);
    if (m_Arena.GetVisits() != visits) {
        Release();  // a fresh visit: the finger from the runner is lifted first
        m_Planner.Reset();
    }
    engine::RunReport::SetCounter("arena_visits", m_Arena.GetVisits());
    engine::RunReport::SetCounter("zones_opened", m_Arena.GetZonesOpened());
    engine::Transform* stick = monster.joystick ? &monster.joystick->GetTransform() : nullptr;
    const std::optional<Vector2> centre = ScreenCentre(stick, m_GameSeconds);
    if (!centre) {
        Release();
        return;
    }
    if (!m_Pressed) {
        Hold(*centre);  // down on the stick's middle, then out toward the goal
        return;
    }
    if (!monster.joystick->IsHeld()) {
        Release();  // the press went to something over the stick (the loading cover): again
        return;
    }
    const auto corners = stick->GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    const float radius = (corners[2].x - corners[0].x) * 0.5f;
    m_Pointer = *centre + m_Arena.Plan(monster) * radius;
    InputFeed::PointerMove(m_Pointer);
}

void AutoPlayer::OnResult(bool won, float) {
    ++m_Played;
    if (won)
        ++m_Won;
    const int level = SavedLevel();
    const int count = GameContral::Inst && GameContral::Inst->player ? GameContral::Inst->player->InitNum : 0;
    const float money = Money();
    engine::RunReport::SetCounter("levels_played", m_Played);
    engine::RunReport::SetCounter("levels_won", m_Won);
    engine::RunReport::SetCounter("arena_visits", m_Arena.GetVisits());
    engine::RunReport::SetCounter("zones_opened", m_Arena.GetZonesOpened());
    engine::RunReport::SetCounter("money", money);
    engine::RunReport::SetCounter("bot_objects_looked_at",
                                  static_cast<double>(m_Planner.GetObjectsLookedAt()));
    char key[48];
    std::snprintf(key, sizeof key, "money_after_level_%03d", m_Played);
    engine::RunReport::SetCounter(key, money);
    char line[160];
    std::snprintf(line, sizeof line,
                  "AutoPlayer: level %d (map %d) %s, count %d, money %.0f, count upgrade %d", level + 1,
                  GameContral::GetMapNum(level), won ? "won" : "lost", count, money,
                  DataContral::Player ? DataContral::GetCurrentWorld().Num.GetLV() : 0);
    engine::Log::Info(line);
}

}  // namespace game
