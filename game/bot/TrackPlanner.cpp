#include "game/bot/TrackPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "game/runner/AIPlayer.h"
#include "game/runner/Door.h"
#include "game/runner/GameContral.h"
#include "game/runner/Item.h"
#include "game/runner/Player.h"
#include "game/runner/RandomMovePoint.h"
#include "game/runner/ReboundDoor.h"
#include "game/runner/Soldiers.h"
#include "game/runner/TriggerItem.h"

namespace game {

namespace {

constexpr float kStepZ = 0.5f;  // look-ahead resolution along the track
constexpr float kCellX = 0.2f;  // lateral resolution; one cell a step is 0.4 per unit of Z,
                                // inside the avatar's 0.5
constexpr float kMaxX = 3.2f;
constexpr int kCells = 33;              // -3.2 .. 3.2
constexpr float kReach = 0.45f + 0.2f;  // avatar radius and a safety margin
constexpr float kDead = -1.0e9f;
constexpr float kKnockedBack = -1000.0f;  // a stronger rival or a bumper: avoided unless forced

float CellX(int i) {
    return -kMaxX + kCellX * static_cast<float>(i);
}

// Position on a back-and-forth swing over [-a, a] after moving from x at signed speed v for t.
float Swing(float x, float v, float a, float t) {
    if (a <= 0.0f)
        return x;
    const float period = 4.0f * a;
    float w = std::fmod(x + v * t + a, period);
    if (w < 0.0f)
        w += period;
    if (w > 2.0f * a)
        w = period - w;
    return w - a;
}

// Distance along a back-and-forth walk of length len after covering moved.
float PingPong(float moved, float len) {
    if (len <= 1e-4f)
        return 0.0f;
    const float w = std::fmod(moved, 2.0f * len);
    return w > len ? 2.0f * len - w : w;
}

// What a contact does to the count (and the payout bonus) on a candidate line.
struct Effect {
    enum Kind { Count, Rival, Bump, Bonus } kind = Count;
    float value = 0.0f;
};

struct Thing {
    float z0 = 0.0f, z1 = 0.0f;  // extent along the track (world Z)
    float halfX = 0.0f;          // half-width across
    Effect effect;
    // Lateral position over time: fixed, or swinging, or walking.
    float x = 0.0f;
    float swingA = 0.0f, swingV = 0.0f, swingStart = 0.0f;  // swing from x once time >= swingStart
    bool walking = false;
    bool patrol = false;  // walks back and forth between pos and target for good
    engine::Vector3 pos{0.0f}, target{0.0f}, now{0.0f};
    float walkSpeed = 0.0f, walkStart = 0.0f;

    void At(float time, float& cx, float& cz) const {
        if (walking) {
            const float dist = engine::Distance(pos, target);
            float moved = std::max((time - walkStart) * walkSpeed, 0.0f);
            moved = patrol ? PingPong(moved, dist) : std::min(moved, dist);
            const engine::Vector3 p = dist > 1e-4f ? pos + (target - pos) * (moved / dist) : pos;
            cx = p.x;
            cz = (z0 + z1) * 0.5f + (p.z - now.z);
            return;
        }
        cz = (z0 + z1) * 0.5f;
        cx = swingA > 0.0f ? Swing(x, swingV, swingA, std::max(0.0f, time - swingStart)) : x;
    }
};

// A randomly drifting item may be anywhere within its wander box about its rest point (where its
// parent stands): the line must keep clear of the whole box.
void CoverWander(Thing& t, const RandomMovePoint& drift) {
    const engine::Transform* anchor = drift.GetTransform().GetParent();
    if (anchor == nullptr)
        return;
    const engine::Vector3 rest = anchor->GetPosition();
    const float halfZ = (t.z1 - t.z0) * 0.5f + drift.Value;
    t.x = rest.x;
    t.halfX += drift.Value;
    t.z0 = rest.z - halfZ;
    t.z1 = rest.z + halfZ;
}

}  // namespace

void TrackPlanner::Reset() {
    m_Items.Clear();  // the level's scene is a new one
    m_Seen.clear();
    m_Ground.clear();
    m_MapId = 0;
    m_ExpectedScore = 0.0f;
}

void TrackPlanner::PickWatched(engine::GameObject& go, std::vector<Watched>& out) {
    Watched e;
    e.collider = go.GetComponent<engine::Collider>();
    e.rival = go.GetComponent<AIPlayer>();
    e.bumper = go.GetComponent<ReboundDoor>();
    e.item = go.GetComponent<TriggerItem>();
    e.moving = go.GetComponent<Door>() != nullptr || go.GetComponent<Item>() != nullptr;
    if (!e.moving && (e.collider == nullptr || (!e.rival && !e.bumper && !e.item)))
        return;
    e.object = &go;
    e.soldiers = dynamic_cast<Soldiers*>(e.item);
    e.door = dynamic_cast<Door*>(e.item);
    e.swinger = dynamic_cast<Item*>(e.item);
    e.drift = go.GetComponent<RandomMovePoint>();
    out.push_back(e);
}

void TrackPlanner::Observe(float time) {
    m_Items.ForEach([&](const Watched& e) {
        engine::GameObject* go = e.object.Get();
        if (!e.moving || go == nullptr || !go->IsActiveInHierarchy())
            return;
        const float x = go->GetTransform().GetPosition().x;
        auto [it, fresh] = m_Seen.try_emplace(go->GetInstanceID());
        Seen& s = it->second;
        if (fresh) {
            s.firstTime = time;
        } else if (time > s.lastTime) {
            s.velocity = (x - s.lastX) / (time - s.lastTime);
        }
        s.lastX = x;
        s.lastTime = time;
    });
}

void TrackPlanner::ReadGround() {
    m_Ground.clear();
    if (!GameContral::Inst || !GameContral::Inst->Map)
        return;
    for (auto* c : GameContral::Inst->Map->GetGameObject().GetComponentsInChildren<engine::Collider>(false)) {
        if (c->GetGameObject().GetLayer() != 12 || c->GetIsTrigger())
            continue;
        const engine::Bounds b = c->GetBounds();
        m_Ground.push_back({b.GetMin().x, b.GetMax().x, b.GetMin().z, b.GetMax().z, b.GetMax().y});
    }
}

int TrackPlanner::GroundAt(float x, float z) const {
    // The probe takes the highest ground under the avatar's centre.
    float top = -std::numeric_limits<float>::infinity();
    bool any = false;
    for (const Slab& s : m_Ground) {
        if (x >= s.x0 && x <= s.x1 && z >= s.z0 && z <= s.z1) {
            top = std::max(top, s.top);
            any = true;
        }
    }
    if (!any)
        return 0;
    return top < -0.5f ? -1 : 1;
}

float TrackPlanner::Plan(const Player& player, float time, float runStart) {
    if (GameContral::Inst && GameContral::Inst->Map) {
        const uint64_t id = GameContral::Inst->Map->GetGameObject().GetInstanceID();
        if (id != m_MapId) {
            m_MapId = id;
            ReadGround();
        }
    }
    const engine::Vector3 me = player.GetTransform().GetPosition();
    const float speed = std::max(player.GetSpeed(), std::max(player.GetTargetSpeed(), 1.0f) * 0.8f);
    const float zNow = me.z;

    // What lies ahead.
    std::vector<Thing> things;
    std::vector<std::pair<float, float>> bounds;  // (z, new bound) of the range markers ahead
    m_Items.ForEach([&](const Watched& e) {
        engine::GameObject* go = e.object.Get();
        if (go == nullptr || !go->IsActiveInHierarchy())
            return;
        engine::Collider* collider = e.collider;
        if (collider == nullptr || !collider->IsEnabled() || !collider->GetIsTrigger())
            return;
        const engine::Bounds b = collider->GetBounds();
        if (b.GetMax().z < zNow - 1.0f || b.GetMin().z > zNow + m_Horizon + 2.0f)
            return;
        Thing t;
        t.z0 = b.GetMin().z;
        t.z1 = b.GetMax().z;
        t.halfX = b.Extents.x;
        t.x = b.Center.x;
        if (AIPlayer* rival = e.rival) {
            t.effect = {Effect::Rival, static_cast<float>(rival->InitNum)};
            const engine::Vector3 p = go->GetTransform().GetPosition();
            if (engine::Distance(p, rival->TargetPos) > 0.05f || rival->Patrol) {
                t.walking = true;
                t.patrol = rival->Patrol;
                t.pos = p;
                t.now = p;
                t.target = rival->TargetPos;
                t.walkSpeed = rival->Speed;
                t.walkStart = rival->IsRunning() ? time
                              : runStart >= 0.0f ? std::max(time, runStart + rival->WaitTime)
                                                 : time + rival->WaitTime + 1.0f;
                if (rival->Patrol && rival->IsRunning()) {
                    t.pos = rival->GetWalkFrom();
                    t.walkStart = rival->GetWalkStartTime();
                }
            }
            t.x = p.x;
            things.push_back(t);
            return;
        }
        if (e.bumper != nullptr) {
            t.effect = {Effect::Bump, 0.0f};
            things.push_back(t);
            return;
        }
        TriggerItem* item = e.item;
        if (item == nullptr)
            return;
        switch (item->ItemType) {
            case TriggerType::MoveRange:
                bounds.emplace_back(b.GetMin().z, item->Value);
                return;
            case TriggerType::End:
                return;
            case TriggerType::Diamond:
                t.effect = {Effect::Bonus, 0.05f};
                break;
            case TriggerType::Num:
            case TriggerType::Trap:
                t.effect = {Effect::Count, std::trunc(item->Value)};
                break;
            case TriggerType::Boss:
                t.effect = {Effect::Bonus, 0.1f};
                break;
        }
        if (Soldiers* block = e.soldiers; block != nullptr && !block->IsBox)
            t.effect = {Effect::Bonus, block->Multiple * 3.0f};
        if (e.drift != nullptr)
            CoverWander(t, *e.drift);
        auto seen = m_Seen.find(go->GetInstanceID());
        const float observedV = seen != m_Seen.end() ? seen->second.velocity : 0.0f;
        if (Door* door = e.door; door != nullptr && door->IsMove) {
            const float a = 1.76f;
            const float v = 2.0f * a / std::max(door->MoveTime, 0.1f);
            t.swingA = a;
            t.swingV = observedV > 0.0f ? v : -v;
            t.swingStart = time;
        } else if (Item* swinger = e.swinger; swinger != nullptr && swinger->IsMove) {
            const float a = Item::kSwingX;
            const float v = 2.0f * a / std::max(swinger->MoveTime, 0.1f);
            t.swingA = a;
            if (std::abs(observedV) > 1e-3f) {
                t.swingV = observedV > 0.0f ? v : -v;
                t.swingStart = time;
            } else {
                // Still waiting at the right-hand end; it starts toward the left after its delay.
                const float first = seen != m_Seen.end() ? seen->second.firstTime : time;
                t.x = a;
                t.swingV = -v;
                t.swingStart = std::max(time, first + swinger->Delayed);
            }
        }
        things.push_back(t);
    });
    std::sort(bounds.begin(), bounds.end());

    // Dynamic programme over the look-ahead: per step and lateral cell, the best count so far.
    const int steps = static_cast<int>(m_Horizon / kStepZ);
    const float count0 = static_cast<float>(player.InitNum);
    std::vector<std::array<float, kCells>> score(static_cast<size_t>(steps + 1));
    std::vector<std::array<float, kCells>> bonus(static_cast<size_t>(steps + 1));
    std::vector<std::array<int8_t, kCells>> from(static_cast<size_t>(steps + 1));
    const float xNow = me.x;
    const int startCell = std::clamp(static_cast<int>(std::lround((xNow + kMaxX) / kCellX)), 0, kCells - 1);
    for (int c = 0; c < kCells; ++c) {
        score[0][c] = c == startCell ? count0 : kDead;
        bonus[0][c] = 0.0f;
    }
    std::vector<bool> applied(things.size(), false);
    float bound = player.m_MaxXPosition > 0.0f ? player.m_MaxXPosition : 3.1f;
    size_t nextBound = 0;
    for (int i = 1; i <= steps; ++i) {
        const float z0 = zNow + kStepZ * static_cast<float>(i - 1);
        const float z1 = z0 + kStepZ;
        const float when = time + (z1 - zNow) / speed;
        while (nextBound < bounds.size() && bounds[nextBound].first <= z1)
            bound = bounds[nextBound++].second;
        // The things this step reaches: each counts once, at the first step its front lies in.
        std::vector<std::pair<float, const Thing*>> here;  // (centre x, thing)
        for (size_t k = 0; k < things.size(); ++k) {
            if (applied[k])
                continue;
            float cx = 0.0f, cz = 0.0f;
            things[k].At(when, cx, cz);
            const float front = cz - (things[k].z1 - things[k].z0) * 0.5f;
            if (front < z1 && cz + (things[k].z1 - things[k].z0) * 0.5f > zNow - 0.5f) {
                applied[k] = true;
                here.emplace_back(cx, &things[k]);
            }
        }
        for (int c = 0; c < kCells; ++c) {
            const float x = CellX(c);
            float best = kDead * 2.0f, bestBonus = 0.0f;
            int8_t arg = 0;
            for (int8_t d = -1; d <= 1; ++d) {
                const int p = c - d;
                if (p < 0 || p >= kCells)
                    continue;
                // A small cost for moving keeps the line steady; it grows along the look-ahead,
                // so a needed move is made early rather than at the last moment.
                const float moveCost =
                    0.002f * (1.0f + 4.0f * static_cast<float>(i) / static_cast<float>(steps));
                const float s = score[i - 1][p] + bonus[i - 1][p] - (d != 0 ? moveCost : 0.0f);
                if (s > best) {
                    best = s;
                    bestBonus = bonus[i - 1][p];
                    arg = d;
                }
            }
            float count = best - bestBonus;
            float gain = bestBonus;
            if (count <= kDead * 0.5f || std::abs(x) > bound + 0.05f) {
                score[i][c] = kDead;
                bonus[i][c] = 0.0f;
                from[i][c] = arg;
                continue;
            }
            for (const auto& [cx, thing] : here) {
                const float reach =
                    thing->halfX + kReach + (thing->swingA > 0.0f || thing->walking ? 0.25f : 0.0f);
                if (std::abs(x - cx) > reach)
                    continue;
                switch (thing->effect.kind) {
                    case Effect::Count:
                        count += thing->effect.value;
                        if (count <= 0.0f)
                            count = kDead;
                        break;
                    case Effect::Rival:
                        count =
                            count >= thing->effect.value ? count + thing->effect.value : count + kKnockedBack;
                        break;
                    case Effect::Bump:
                        count += kKnockedBack * 0.5f;
                        break;
                    case Effect::Bonus:
                        gain += thing->effect.value;
                        break;
                }
            }
            // The probe fails the run over a drop; look a little to each side of the centre.
            if (GroundAt(x - 0.35f, z1) < 0 || GroundAt(x + 0.35f, z1) < 0 || GroundAt(x, z1) < 0)
                count = kDead;
            score[i][c] = count;
            bonus[i][c] = count <= kDead * 0.5f ? 0.0f : gain;
            from[i][c] = arg;
        }
    }
    int bestCell = 0;
    for (int c = 1; c < kCells; ++c) {
        if (score[steps][c] + bonus[steps][c] > score[steps][bestCell] + bonus[steps][bestCell])
            bestCell = c;
    }
    m_ExpectedScore = score[steps][bestCell];
    // Walk back to the cell a few steps ahead: the line to head for now.
    constexpr int kLead = 2;
    int c = bestCell;
    for (int i = steps; i > kLead; --i)
        c -= from[i][c];
    return CellX(c);
}

}  // namespace game
