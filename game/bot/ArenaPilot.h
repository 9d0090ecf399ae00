// ArenaPilot: how the bot plays a free-roam visit. Each frame it picks where the monster should go
// (the nearest zone it can open now, else a landed diamond close by, else the nearest free person)
// and turns that into a direction for the on-screen stick. It keeps the arena tallies of the run
// report too. A development tool, not part of the game.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/bot/SceneItems.h"

namespace game {

class AI;
class DiamondObj;
class FreePlayer;
class Unlock;

class ArenaPilot {
public:
    /// The stick direction for this frame (length at most 1; zero to stand still).
    engine::Vector2 Plan(const FreePlayer& monster);
    /// Counts a new visit the first time it sees a monster, and the zones it has opened.
    void Observe(const FreePlayer& monster);

    /// Lets go of what it kept of the arena's scene (the arena was left).
    void ForgetScene() {
        m_Diamonds.Clear();
        m_People.Clear();
    }

    int GetVisits() const { return m_Visits; }
    int GetZonesOpened() const { return m_ZonesOpened; }

    /// Within this distance of a zone's middle the monster stands still and pays.
    static constexpr float kStandRadius = 0.8f;
    /// A landed diamond this close is picked up before the next person is chased.
    static constexpr float kDiamondReach = 7.0f;

private:
    /// Appends every component of go that is a T, in its order, as FindObjectsOfType would.
    template <class T>
    static void PickAll(engine::GameObject& go, std::vector<T*>& out);

    SceneItems<DiamondObj*> m_Diamonds{&PickAll<DiamondObj>};
    SceneItems<AI*> m_People{&PickAll<AI>};
    uint64_t m_Monster = 0;
    int m_Visits = 0;
    int m_ZonesOpened = 0;
    int m_SeenZones = 0;
    std::vector<engine::Ref<Unlock>> m_Zones;  // of the visit in play
};

}  // namespace game
