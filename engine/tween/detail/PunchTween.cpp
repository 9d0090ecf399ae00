/*
 * Startup turns the punch into a table of swings, and Apply finds the swing that holds the current
 * progress and moves between the offsets at its two ends. m_Ends and m_Offsets run in parallel and
 * must be filled before Apply, which indexes them without checking for an empty table.
 */
#include "engine/tween/detail/PunchTween.h"

#include <algorithm>

namespace engine::detail {

PunchTween::PunchTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       const Vector3& punch, int vibrato, float elasticity)
    : m_Getter(std::move(getter)),
      m_Setter(std::move(setter)),
      m_Punch(punch),
      m_Vibrato(std::max(vibrato, 0)),
      m_Elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
    ease = Ease::Linear;
}

void PunchTween::Startup() {
    m_Start = m_Getter();
    // vibrato swings per second (at least two), each longer than the last, each smaller; with
    // elasticity 0 the back swings stop at the start value instead of passing it.
    const int swings =
        std::max(2, static_cast<int>(static_cast<float>(m_Vibrato) * static_cast<float>(duration)));
    const float magnitude = glm::length(m_Punch);
    const Vector3 unit = magnitude > 0 ? m_Punch / magnitude : Vector3(0.0f);
    // Swing i takes (i + 1) / sum of the duration. Four swings give a sum of 10 and ends at 0.1,
    // 0.3, 0.6 and 1.
    const float sum = static_cast<float>(swings * (swings + 1) / 2);
    m_Offsets.clear();
    m_Ends.clear();
    float end = 0;
    for (int i = 0; i < swings; ++i) {
        end += static_cast<float>(i + 1) / sum;
        const bool last = i + 1 == swings;
        // The last end is set to exactly 1 so that rounding in the running sum cannot leave a gap.
        m_Ends.push_back(last ? 1.0f : end);
        const float left = magnitude * (1.0f - static_cast<float>(i) / static_cast<float>(swings));
        if (last) {
            m_Offsets.push_back(Vector3(0.0f));
        } else if (i == 0) {
            m_Offsets.push_back(m_Punch);
        } else if (i % 2 == 1) {
            // With four swings, a punch of length 1 and elasticity 0.5, the offsets along the
            // punch are 1, -0.375, 0.5 and 0.
            m_Offsets.push_back(-unit * left * m_Elasticity);
        } else {
            m_Offsets.push_back(unit * left);
        }
    }
}

void PunchTween::Apply(float eased, int) {
    const float t = std::clamp(eased, 0.0f, 1.0f);
    size_t k = static_cast<size_t>(std::lower_bound(m_Ends.begin(), m_Ends.end(), t) - m_Ends.begin());
    k = std::min(k, m_Ends.size() - 1);
    const float from = k == 0 ? 0.0f : m_Ends[k - 1];
    const Vector3 a = k == 0 ? Vector3(0.0f) : m_Offsets[k - 1];
    const Vector3 b = m_Offsets[k];
    float s = m_Ends[k] > from ? (t - from) / (m_Ends[k] - from) : 1.0f;
    s = s * (2 - s);  // each swing eases out
    m_Setter(m_Start + a + (b - a) * s);
}

}  // namespace engine::detail
