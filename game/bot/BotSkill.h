// BotSkill: how well the autoplay bot plays, from 0 (a beginner) to 1 (the planner's own line, at
// once and exactly). Below 1 the bot plans less far ahead, reacts late to what it planned and
// aims a little off, as a player of that skill would.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <utility>

namespace game {

class BotSkill {
public:
    explicit BotSkill(float skill = 1.0f);

    float GetSkill() const { return m_Skill; }
    /// Units of track the planner looks ahead: 36 at skill 1, down to 12 at skill 0.
    float GetHorizon() const;
    /// Seconds between planning a line and steering for it: none at skill 1, half a second at 0.
    float GetReactionDelay() const;
    /// Largest aiming error across the track, in world units: none at skill 1, 1 at 0.
    float GetAimNoise() const;

    /// Starts a new level: forgets the planned lines and seeds the aiming error from the level and
    /// the attempt at it (0 the first), so a map's first try plays the same at the same skill
    /// whatever came before, and a retry errs differently, as a player's would.
    void Reset(int level, int attempt);
    /// The line actually steered for at time, given the line planned now.
    float Aim(float planned, float time);

private:
    float m_Skill = 1.0f;
    std::deque<std::pair<float, float>> m_Planned;  // (time, line), oldest first
    std::minstd_rand m_Random;
    float m_Offset = 0.0f;
    float m_OffsetUntil = -1.0f;
};

}  // namespace game
