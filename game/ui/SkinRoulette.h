// SkinRoulette: the highlight that hops over the locked skins after a random purchase, slowing
// down until it lands on the skin already bought. It only times the hops; the panel draws them.
#pragma once

#include <vector>

namespace game {

class SkinRoulette {
public:
    /// Hops from the first highlight to the landing, the landing included.
    static constexpr int kHops = 14;
    /// The first gap between hops and how much the last one adds; each gap grows with the
    /// square of the hop's place, so the highlight visibly brakes.
    static constexpr float kFirstGap = 0.045f;
    static constexpr float kGapGrowth = 0.22f;
    /// How long the landed card stays framed before the spin counts as over.
    static constexpr float kLandingHold = 0.25f;

    /// Starts a spin over the candidates (indices, in the order the player reads them) that
    /// lands on target, which must be one of them.
    void Start(std::vector<int> candidates, int target);
    /// Moves the spin on by dt seconds; true when the highlight moved to another hop.
    bool Advance(float dt);
    void Stop() { m_Spinning = false; }

    bool IsSpinning() const { return m_Spinning; }
    /// True from the landing hop on (also once the spin is over).
    bool HasLanded() const { return m_Hop >= kHops - 1; }
    /// The index under the highlight; -1 before any spin.
    int GetHighlighted() const;
    int GetTarget() const { return m_Target; }
    /// Seconds from the start to the landing hop.
    static float GetLandingTime();
    /// Seconds from the start to the end of the spin.
    static float GetDuration() { return GetLandingTime() + kLandingHold; }

private:
    /// Seconds from the start to hop h.
    static float HopTime(int h);

    std::vector<int> m_Candidates;
    int m_Target = -1;
    int m_TargetSlot = 0;
    int m_Hop = -1;
    float m_Elapsed = 0.0f;
    bool m_Spinning = false;
};

}  // namespace game
