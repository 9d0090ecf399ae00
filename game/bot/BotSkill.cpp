#include "game/bot/BotSkill.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kOffsetHold = 0.5f;  // seconds an aiming error lasts before the next one

}  // namespace

BotSkill::BotSkill(float skill) : m_Skill(std::clamp(skill, 0.0f, 1.0f)) {}

float BotSkill::GetHorizon() const {
    return 12.0f + 24.0f * m_Skill;
}

float BotSkill::GetReactionDelay() const {
    return 0.5f * (1.0f - m_Skill);
}

float BotSkill::GetAimNoise() const {
    return 1.0f - m_Skill;
}

void BotSkill::Reset(int level, int attempt) {
    m_Planned.clear();
    m_Random.seed(static_cast<uint32_t>(level) * 7919u + static_cast<uint32_t>(attempt) * 104729u + 1u);
    m_Offset = 0.0f;
    m_OffsetUntil = -1.0f;
}

float BotSkill::Aim(float planned, float time) {
    if (m_Skill >= 1.0f)
        return planned;
    m_Planned.emplace_back(time, planned);
    // The newest plan old enough to be acted on; before there is one, the oldest.
    const float due = time - GetReactionDelay();
    while (m_Planned.size() > 1 && m_Planned[1].first <= due)
        m_Planned.pop_front();
    float line = m_Planned.front().second;
    if (time >= m_OffsetUntil) {
        std::uniform_real_distribution<float> error(-GetAimNoise(), GetAimNoise());
        m_Offset = error(m_Random);
        m_OffsetUntil = time + kOffsetHold;
    }
    return line + m_Offset;
}

}  // namespace game
