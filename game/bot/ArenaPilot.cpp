/*
 * Steers the monster by choosing one goal position a frame and turning the offset to it into a
 * stick vector. Observe has to run before Plan in a frame: it notices a new monster and collects
 * the zones that Plan searches. Distances ignore height, and diamonds and people come from cached
 * scene lists.
 */
#include "game/bot/ArenaPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "game/data/DataContral.h"
#include "game/freeroam/AI.h"
#include "game/freeroam/FreePlayer.h"
#include "game/freeroam/Unlock.h"
#include "game/runner/DiamondObj.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The nearest usable one of those on active objects, as a search of FindObjectsOfType would find.
template <typename T, typename Usable>
std::optional<Vector3> Nearest(SceneItems<T*>& all, const Vector3& from, float reach, Usable usable) {
    std::optional<Vector3> best;
    // Starting at reach makes it an exclusive limit: with a reach of 7, an item exactly 7 units
    // away is not chosen. On a tie the earlier item stays.
    float bestDistance = reach;
    all.ForEach([&](T* item) {
        if (!item->GetGameObject().IsActiveInHierarchy() || !usable(*item))
            return;
        const Vector3 p = item->GetTransform().GetPosition();
        const float d = Flat(p, from);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    });
    return best;
}

}  // namespace

template <class T>
void ArenaPilot::PickAll(engine::GameObject& go, std::vector<T*>& out) {
    for (const auto& c : go.GetAllComponents()) {
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
}

// The header takes the address of these two in its member initialisers, but the template body is
// visible only here, so each type used there must be instantiated here.
template void ArenaPilot::PickAll<DiamondObj>(engine::GameObject&, std::vector<DiamondObj*>&);
template void ArenaPilot::PickAll<AI>(engine::GameObject&, std::vector<AI*>&);

Vector2 ArenaPilot::Plan(const FreePlayer& monster) {
    const Vector3 at = monster.GetTransform().GetPosition();
    const float money = DataContral::Player ? DataContral::GetCurrentWorld().GetMoney() : 0.0f;
    std::optional<Vector3> goal;
    // Stays zero for diamonds and people, so the monster walks right onto them; only a zone has a
    // radius to stop in.
    float stand = 0.0f;
    if (Unlock* zone = Unlock::FindNearestAffordable(m_Zones, at, money, monster.Power)) {
        goal = zone->GetTransform().GetPosition();
        stand = kStandRadius;
    }
    if (!goal) {
        // Landed diamonds only: one still in flight has its collider off and cannot be taken.
        goal = Nearest(m_Diamonds, at, kDiamondReach, [](DiamondObj& d) {
            auto* box = d.GetGameObject().GetComponent<engine::BoxCollider>();
            return box != nullptr && box->IsEnabled();
        });
    }
    if (!goal)
        goal = Nearest(m_People, at, std::numeric_limits<float>::max(),
                       [](AI& person) { return !person.IsDead(); });
    if (!goal)
        return Vector2(0.0f);
    const Vector2 d(goal->x - at.x, goal->z - at.z);
    const float length = std::hypot(d.x, d.y);
    // The second test keeps the division below from a zero length when the monster is already on
    // its goal. Further out, the stick tilt is 0.85 at 1 unit and full from 1.3 units.
    if (length <= stand || length < 1e-3f)
        return Vector2(0.0f);
    // Full stick while far, easing in over the last two units so it stops on a pad.
    return d / length * std::min(1.0f, 0.35f + length / 2.0f);
}

void ArenaPilot::Observe(const FreePlayer& monster) {
    const uint64_t id = monster.GetGameObject().GetInstanceID();
    // A different instance id marks a new visit, so the per-monster count restarts while the total
    // carries on.
    if (id != m_Monster) {
        m_Monster = id;
        m_SeenZones = 0;
        m_Zones = Unlock::FindZones();
        ++m_Visits;
    }
    if (monster.ZonesOpened > m_SeenZones) {
        // ZonesOpened is a running count, so only the increase is added: going from 2 to 3 adds 1.
        m_ZonesOpened += monster.ZonesOpened - m_SeenZones;
        m_SeenZones = monster.ZonesOpened;
    }
}

}  // namespace game
