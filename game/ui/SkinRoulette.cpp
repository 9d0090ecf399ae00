/*
 * Derives the current hop from the time since Start, and the card under it by counting back from
 * the target. Start fixes the target's slot, Advance moves m_Hop, and GetHighlighted combines the
 * two.
 */
#include "game/ui/SkinRoulette.h"

#include <algorithm>

namespace game {

void SkinRoulette::Start(std::vector<int> candidates, int target) {
    m_Candidates = std::move(candidates);
    auto it = std::find(m_Candidates.begin(), m_Candidates.end(), target);
    if (it == m_Candidates.end())
        m_Candidates.push_back(target);  // a target outside the list still lands where it must
    it = std::find(m_Candidates.begin(), m_Candidates.end(), target);
    m_Target = target;
    m_TargetSlot = static_cast<int>(it - m_Candidates.begin());
    m_Hop = 0;
    m_Elapsed = 0.0f;
    m_Spinning = true;
}

float SkinRoulette::HopTime(int h) {
    float t = 0.0f;
    for (int j = 0; j < h; ++j) {
        // x runs from 0 to 1 over the 13 gaps, so they widen from 0.045 s to 0.265 s and the
        // landing comes after about 1.58 s.
        const float x = static_cast<float>(j) / static_cast<float>(kHops - 2);
        t += kFirstGap + kGapGrowth * x * x;
    }
    return t;
}

float SkinRoulette::GetLandingTime() {
    return HopTime(kHops - 1);
}

bool SkinRoulette::Advance(float dt) {
    if (!m_Spinning)
        return false;
    m_Elapsed += std::max(dt, 0.0f);
    const int before = m_Hop;
    while (m_Hop < kHops - 1 && m_Elapsed >= HopTime(m_Hop + 1))
        ++m_Hop;
    if (m_Elapsed >= GetDuration())
        m_Spinning = false;
    return m_Hop != before;
}

int SkinRoulette::GetHighlighted() const {
    if (m_Hop < 0 || m_Candidates.empty())
        return -1;
    // Counted back from the landing, so the last hop is the target whatever the count.
    const int n = static_cast<int>(m_Candidates.size());
    // With 5 candidates and the target in slot 1, hop 0 gives -12 % 5 = -2, and adding 5 makes it
    // slot 3.
    const int slot = ((m_TargetSlot - (kHops - 1 - m_Hop)) % n + n) % n;
    return m_Candidates[static_cast<size_t>(slot)];
}

}  // namespace game
