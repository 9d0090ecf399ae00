// TrackPlanner: the autoplay bot's eyes on the track. It reads the live items, rivals, drops and
// range markers ahead of the avatar and picks the lateral line that keeps the largest count.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/bot/SceneItems.h"

namespace engine {
class Collider;
}

namespace game {

class AIPlayer;
class Door;
class Item;
class Player;
class RandomMovePoint;
class ReboundDoor;
class Soldiers;
class TriggerItem;

class TrackPlanner {
public:
    /// Forget what was seen of the previous map (call when a new level starts, or the runner's
    /// scene is left).
    void Reset();
    /// Notes the positions of moving things; call every frame while a level is live.
    void Observe(float time);
    /// The world X the avatar should head for now. runStart: the time the run started (rivals
    /// wait from it), or a negative number before the start.
    float Plan(const Player& player, float time, float runStart);
    /// The count the chosen line is expected to end the look-ahead with.
    float GetExpectedScore() const { return m_ExpectedScore; }
    /// Units of track looked at ahead of the avatar (36 unless set).
    void SetHorizon(float units) { m_Horizon = units; }
    /// How many scene objects the planner asked what they are, over the run.
    long long GetObjectsLookedAt() const { return m_Items.GetPicks(); }

private:
    struct Seen {
        float firstTime = 0.0f;
        float lastX = 0.0f;
        float velocity = 0.0f;  // world X units per second, last observed
        float lastTime = 0.0f;
    };
    struct Slab {
        float x0, x1, z0, z1, top;
    };
    /// An object the planner reads, with what it asks of it looked up once.
    struct Watched {
        engine::Ref<engine::GameObject> object;
        engine::Collider* collider = nullptr;  // its first collider, the one its trigger is
        AIPlayer* rival = nullptr;
        ReboundDoor* bumper = nullptr;
        TriggerItem* item = nullptr;  // its first track item; the three below are that one's kind
        Soldiers* soldiers = nullptr;
        Door* door = nullptr;
        Item* swinger = nullptr;
        RandomMovePoint* drift = nullptr;
        bool moving = false;  // it has a Door or an Item: Observe follows its X
    };
    static void PickWatched(engine::GameObject& go, std::vector<Watched>& out);
    void ReadGround();
    /// 1: on the track; -1: over a drop; 0: no ground at all.
    int GroundAt(float x, float z) const;

    SceneItems<Watched> m_Items{&PickWatched};
    std::unordered_map<uint64_t, Seen> m_Seen;
    std::vector<Slab> m_Ground;
    uint64_t m_MapId = 0;
    float m_ExpectedScore = 0.0f;
    float m_Horizon = 36.0f;
};

}  // namespace game
