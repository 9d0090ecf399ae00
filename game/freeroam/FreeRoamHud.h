// FreeRoamHud: the visit's own counters over the arena: the diamonds picked up this visit, the
// power the power zones take, an arrow at the screen's edge toward the nearest zone the monster can
// open now, the countdown turning red for its last seconds, and the visit's tally on the win panel.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

#include <vector>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class FreePlayer;
class Unlock;

class FreeRoamHud : public engine::Behaviour {
    POLYPOD_COMPONENT(FreeRoamHud)
public:
    engine::Ref<engine::Transform> Diamonds;
    engine::Ref<engine::Text> DiamondsNum;
    engine::Ref<engine::Transform> Power;
    engine::Ref<engine::Text> PowerNum;
    /// The edge arrow: its "Point" turns toward the zone, its "Label" says what the zone still takes.
    engine::Ref<engine::RectTransform> Arrow;
    engine::Ref<engine::Transform> ArrowPoint;
    engine::Ref<engine::Text> ArrowLabel;
    /// The template of the visit's tally row the win panel gets: people caught, diamonds picked
    /// up, zones opened.
    engine::Ref<engine::Transform> Summary;

    void Awake() override;
    /// The zones are looked up once, when every one of them has taken its saved state.
    void Start() override;
    /// After the camera has followed the monster, so the arrow reads this frame's view.
    void LateUpdate() override;

    /// The zone the arrow points at; none while it is hidden (no zone to open, or it is on screen).
    Unlock* GetArrowTarget() const { return m_Target.Get(); }

    /// Seconds left at which the countdown turns red.
    static constexpr int kWarnSeconds = 10;
    /// The box the arrow keeps to (fractions of the screen): in from the sides, and clear of the
    /// counters at the top and the joystick at the bottom.
    static constexpr float kLeft = 0.1f;
    static constexpr float kRight = 0.9f;
    static constexpr float kBottom = 0.3f;
    static constexpr float kTop = 0.68f;

private:
    void RefreshCounters(const FreePlayer& player);
    void RefreshArrow(const FreePlayer& player);
    void RefreshCountdown();
    void ShowSummary(const FreePlayer& player);

    engine::Ref<Unlock> m_Target;
    std::vector<engine::Ref<Unlock>> m_Zones;
    int m_Diamonds = -1;
    int m_Power = -1;
    int m_Seconds = -1;
    bool m_SummaryShown = false;
};

}  // namespace game
