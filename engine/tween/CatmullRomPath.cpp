/*
 * Samples a spline through points and walks it by distance. The constructor fills a table of
 * cumulative lengths; Evaluate searches it to turn a fraction of the length into a spline
 * parameter for EvaluateSpline. The points and the table must stay in step, as both are indexed by
 * segment and resolution.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution, PathType type)
    : m_Points(std::move(points)), m_Resolution(std::max(1, resolution)), m_Type(type) {
    // One chord measures a straight segment exactly.
    if (m_Type == PathType::Linear)
        m_Resolution = 1;
    const int segments = GetSegmentCount();
    if (segments < 1)
        return;
    // Three points at resolution 10 give 20 samples and 21 entries, with entry 10 at the middle
    // point.
    const int samples = segments * m_Resolution;
    m_Lengths.resize(static_cast<size_t>(samples) + 1);
    m_Lengths[0] = 0;
    Vector3 previous = m_Points.front();
    for (int k = 1; k <= samples; ++k) {
        Vector3 p = EvaluateSpline(static_cast<float>(k) / static_cast<float>(m_Resolution));
        m_Lengths[static_cast<size_t>(k)] = m_Lengths[static_cast<size_t>(k) - 1] + glm::length(p - previous);
        previous = p;
    }
}

// The constructor calls this while filling m_Lengths, so it must not depend on that table.
Vector3 CatmullRomPath::EvaluateSpline(float u) const {
    if (m_Points.empty())
        return Vector3(0.0f);
    const int segments = GetSegmentCount();
    if (segments < 1)
        return m_Points.front();
    u = std::clamp(u, 0.0f, static_cast<float>(segments));
    // At u = segments this stays on the last segment with t = 1, so i + 1 remains a valid index.
    int i = std::min(static_cast<int>(u), segments - 1);
    float t = u - static_cast<float>(i);
    const Vector3& p1 = m_Points[static_cast<size_t>(i)];
    const Vector3& p2 = m_Points[static_cast<size_t>(i) + 1];
    if (m_Type == PathType::Linear)
        return p1 + (p2 - p1) * t;
    Vector3 p0 = i > 0 ? m_Points[static_cast<size_t>(i) - 1] : p1 * 2.0f - p2;
    Vector3 p3 = i + 1 < segments ? m_Points[static_cast<size_t>(i) + 2] : p2 * 2.0f - p1;
    float t2 = t * t;
    float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vector3 CatmullRomPath::Evaluate(float fraction) const {
    if (m_Points.empty())
        return Vector3(0.0f);
    const float total = GetLength();
    if (m_Lengths.empty() || total <= 0)
        return fraction < 1 ? m_Points.front() : m_Points.back();
    const float target = std::clamp(fraction, 0.0f, 1.0f) * total;
    // Finds the first sample at or beyond the target and interpolates from the one before. With
    // lengths 0, 4, 10 and target 7, k is 2, alpha 0.5, and u is 1.5 / resolution.
    auto it = std::lower_bound(m_Lengths.begin(), m_Lengths.end(), target);
    if (it == m_Lengths.begin())
        return m_Points.front();
    if (it == m_Lengths.end())
        return m_Points.back();
    const size_t k = static_cast<size_t>(it - m_Lengths.begin());
    const float a = m_Lengths[k - 1];
    const float b = m_Lengths[k];
    const float alpha = b > a ? (target - a) / (b - a) : 1.0f;
    return EvaluateSpline((static_cast<float>(k - 1) + alpha) / static_cast<float>(m_Resolution));
}

float CatmullRomPath::GetFractionAtPoint(int i) const {
    const float total = GetLength();
    if (total <= 0 || i <= 0)
        return 0;
    if (i >= GetSegmentCount())
        return 1;
    // Point i lies exactly on sample i * m_Resolution.
    return m_Lengths[static_cast<size_t>(i * m_Resolution)] / total;
}

}  // namespace engine
