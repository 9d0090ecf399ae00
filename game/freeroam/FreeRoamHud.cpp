/*
 * Keeps the arena's display current by polling: LateUpdate compares the player's tallies and
 * AIMap's seconds with the values last shown, and rewrites a counter only when they differ. Those
 * cached values start at -1, so the first real number appears without a punch. The arrow is worked
 * out afresh each frame from the zones collected in Start. Once the player's object goes inactive,
 * this stops and one tally row is copied onto the win panel.
 */
#include "game/freeroam/FreeRoamHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataContral.h"
#include "game/freeroam/AIMap.h"
#include "game/freeroam/FreePlayer.h"
#include "game/freeroam/ResourcesType.h"
#include "game/freeroam/Unlock.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

void Show(engine::Component* t, bool on) {
    // Called every frame, so SetActive runs only on a real change; a null component is ignored.
    if (t != nullptr && t->GetGameObject().IsActiveSelf() != on)
        t->GetGameObject().SetActive(on);
}

void Punch(engine::Transform& t) {
    // Finishing the running punch first puts the scale back at rest. Starting from a
    // half-stretched scale would let quick repeats leave the element the wrong size.
    engine::CompleteTweens(t);
    engine::DOPunchScale(t, Vector3(0.25f, 0.25f, 0.0f), 0.25f, 6, 0.5f);
}

bool HasLockedPowerZone(const std::vector<engine::Ref<Unlock>>& zones) {
    for (const engine::Ref<Unlock>& zone : zones) {
        // Destroyed or inactive zones do not count, so the power counter hides when no active
        // power zone remains.
        if (zone && zone->Resources == ResourcesType::Power && zone->GetGameObject().IsActiveInHierarchy())
            return true;
    }
    return false;
}

// Where the line from the box's centre toward a viewport point meets the arrow's box; a point
// behind the camera is mirrored first, so the arrow still turns the right way.
Vector2 ToEdge(Vector3 vp) {
    // With the box at 0.1 to 0.9 by 0.3 to 0.68, c is (0.5, 0.49) and half is (0.4, 0.19). A point
    // at (1.5, 0.49) in front of the camera gives d = (1, 0) and reach 2.5, so the result is (0.9,
    // 0.49), on the right edge.
    const Vector2 c((FreeRoamHud::kLeft + FreeRoamHud::kRight) * 0.5f,
                    (FreeRoamHud::kBottom + FreeRoamHud::kTop) * 0.5f);
    const Vector2 half((FreeRoamHud::kRight - FreeRoamHud::kLeft) * 0.5f,
                       (FreeRoamHud::kTop - FreeRoamHud::kBottom) * 0.5f);
    Vector2 d(vp.x - c.x, vp.y - c.y);
    if (vp.z < 0.0f)
        d = -d;
    const float reach = std::max(std::abs(d.x) / half.x, std::abs(d.y) / half.y);
    // A point at the centre has no direction and would divide by zero; the middle of the bottom
    // edge stands in.
    if (reach < 1e-5f)
        return Vector2(c.x, FreeRoamHud::kBottom);
    // A reach below 1 pushes a point inside the box outward, so the arrow sits on the edge in that
    // case too.
    return c + d / reach;
}

}  // namespace

void FreeRoamHud::Awake() {
    engine::Transform& t = GetTransform();
    Diamonds = t.Find("Diamonds");
    DiamondsNum = t.FindComponent<engine::Text>("Diamonds/Num");
    Power = t.Find("Power");
    PowerNum = t.FindComponent<engine::Text>("Power/Num");
    Arrow = t.FindComponent<engine::RectTransform>("Arrow");
    ArrowPoint = t.Find("Arrow/Point");
    ArrowLabel = t.FindComponent<engine::Text>("Arrow/Label");
    Summary = t.Find("Summary");
    Show(Arrow.Get(), false);
}

void FreeRoamHud::Start() {
    m_Zones = Unlock::FindZones();
}

void FreeRoamHud::LateUpdate() {
    const FreePlayer* player = FreePlayer::Inst.Get();
    if (player == nullptr)
        return;
    if (!player->GetGameObject().IsActiveInHierarchy()) {
        // The visit is over: nothing left to steer to; the win panel shows what it earned.
        m_Target.Reset();
        Show(Arrow.Get(), false);
        ShowSummary(*player);
        return;
    }
    RefreshCounters(*player);
    RefreshArrow(*player);
    RefreshCountdown();
}

void FreeRoamHud::RefreshCounters(const FreePlayer& player) {
    if (player.DiamondsPicked != m_Diamonds) {
        const bool grew = m_Diamonds >= 0 && player.DiamondsPicked > m_Diamonds;
        m_Diamonds = player.DiamondsPicked;
        if (DiamondsNum)
            DiamondsNum->SetText(std::to_string(m_Diamonds));
        if (grew && Diamonds)
            Punch(*Diamonds);
    }
    if (Power) {
        const bool wanted = HasLockedPowerZone(m_Zones);
        Show(Power.Get(), wanted);
        // m_Power is left alone while the counter is hidden, so a gain made meanwhile is shown,
        // with its punch, when the counter returns.
        if (wanted && player.Power != m_Power) {
            const bool grew = m_Power >= 0 && player.Power > m_Power;
            m_Power = player.Power;
            if (PowerNum)
                PowerNum->SetText(std::to_string(m_Power));
            if (grew)
                Punch(*Power);
        }
    }
}

void FreeRoamHud::RefreshArrow(const FreePlayer& player) {
    const float money = DataContral::Player ? DataContral::GetCurrentWorld().GetMoney() : 0.0f;
    Unlock* zone =
        Unlock::FindNearestAffordable(m_Zones, player.GetTransform().GetPosition(), money, player.Power);
    const engine::Camera* camera = engine::Camera::GetMain();
    auto* canvas = GetGameObject().GetComponent<engine::RectTransform>();
    if (zone == nullptr || camera == nullptr || canvas == nullptr || !Arrow) {
        m_Target.Reset();
        Show(Arrow.Get(), false);
        return;
    }
    const Vector3 vp =
        camera->WorldToViewportPoint(zone->GetTransform().GetPosition() + Vector3(0.0f, 1.0f, 0.0f));
    // Depth is tested too, because a point behind the camera can also project into the 0 to 1
    // range. The upper limit is tighter, so a zone under the top counters still gets an arrow.
    const bool onScreen = vp.z > 0.0f && vp.x > 0.05f && vp.x < 0.95f && vp.y > 0.05f && vp.y < 0.85f;
    if (onScreen) {
        // Its own price and bar are in view; an arrow would only cover them.
        m_Target.Reset();
        Show(Arrow.Get(), false);
        return;
    }
    m_Target = zone;
    Show(Arrow.Get(), true);
    const Vector2 size = canvas->GetRect().GetSize();
    const Vector2 at = ToEdge(vp);
    // Screen fractions become canvas units: 0.9 of a canvas 1000 wide is 900.
    Arrow->SetAnchoredPosition(Vector2(at.x * size.x, at.y * size.y));
    if (ArrowPoint) {
        // Toward the zone from the middle of the screen, in canvas units (not stretched by its shape).
        Vector2 d((vp.x - 0.5f) * size.x, (vp.y - 0.5f) * size.y);
        // Mirrored as in ToEdge, so the arrow's place and its heading agree for a zone behind the
        // camera.
        if (vp.z < 0.0f)
            d = -d;
        // The factor turns radians into degrees: a zone straight to the right gives 0, one
        // straight above gives 90.
        ArrowPoint->SetLocalRotation(engine::Euler(0.0f, 0.0f, std::atan2(d.y, d.x) * 57.29578f));
    }
    if (ArrowLabel) {
        const char* icon = zone->Resources == ResourcesType::Diamonds ? "\U0001FA99 " : "\u26A1 ";
        ArrowLabel->SetText(icon + std::to_string(zone->RequiredNum()));
    }
}

void FreeRoamHud::RefreshCountdown() {
    // Going on only when the second changes makes the warning punch once per second shown rather
    // than every frame.
    if (!AIMap::Inst || AIMap::Inst->SecondsLeft == m_Seconds)
        return;
    m_Seconds = AIMap::Inst->SecondsLeft;
    MainPanel* main = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
    if (main == nullptr || !main->TimeValue)
        return;
    const bool warn = m_Seconds <= kWarnSeconds;
    main->TimeValue->SetColor(warn ? engine::Color(1.0f, 0.32f, 0.32f, 1.0f) : engine::Color(1, 1, 1, 1));
    if (warn)
        Punch(main->TimeValue->GetTransform());
}

}  // namespace game

namespace game {

void FreeRoamHud::ShowSummary(const FreePlayer& player) {
    // LateUpdate calls this every frame after the visit. The flag is set only once the win panel's
    // Root is found, so the attempt repeats until then and the row is added just once.
    if (m_SummaryShown || !Summary || !UIRoot::Inst)
        return;
    WinPanel* win = UIRoot::Inst->Get<WinPanel>();
    engine::Transform* root = win != nullptr ? win->GetTransform().Find("Root") : nullptr;
    if (root == nullptr)
        return;
    m_SummaryShown = true;
    engine::GameObject* row = engine::Instantiate(Summary->GetGameObject(), root);
    if (auto* text = row->GetTransform().FindComponent<engine::Text>("Text")) {
        text->SetText("\U0001F465 " + std::to_string(player.PeopleCaught) + "    \U0001F48E " +
                      std::to_string(player.DiamondsPicked) + "    \U0001F513 " +
                      std::to_string(player.ZonesOpened));
    }
    // Shown only after its text is filled in, since the copied template may be inactive.
    row->SetActive(true);
}

}  // namespace game
