// TrackPlanner: the autoplay bot's eyes on the track. It reads the live items, rivals, drops and
// range markers ahead of the avatar and picks the lateral line that keeps the largest count.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace game {

class Player;

class TrackPlanner {
public:
    /// Forget what was seen of the previous map (call when a new level starts).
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
    void ReadGround();
    /// 1: on the track; -1: over a drop; 0: no ground at all.
    int GroundAt(float x, float z) const;

    std::unordered_map<uint64_t, Seen> m_Seen;
    std::vector<Slab> m_Ground;
    uint64_t m_MapId = 0;
    float m_ExpectedScore = 0.0f;
    float m_Horizon = 36.0f;
};

}  // namespace game
