// BezierCurve: m control points evaluated by de Casteljau's algorithm. The owner rewrites the
// points in place (often every frame); evaluating never changes them and allocates nothing for
// up to kInlinePoints points.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class BezierCurve {
public:
    static constexpr int kInlinePoints = 32;

    BezierCurve() = default;
    /// count control points at the origin.
    explicit BezierCurve(int count) : m_Points(static_cast<size_t>(count > 0 ? count : 0), Vector3(0.0f)) {}
    explicit BezierCurve(std::vector<Vector3> points) : m_Points(std::move(points)) {}

    int GetCount() const { return static_cast<int>(m_Points.size()); }
    /// The control points, to rewrite in place.
    std::vector<Vector3>& GetPoints() { return m_Points; }
    const std::vector<Vector3>& GetPoints() const { return m_Points; }
    Vector3& operator[](int i) { return m_Points[static_cast<size_t>(i)]; }
    const Vector3& operator[](int i) const { return m_Points[static_cast<size_t>(i)]; }
    void SetPoint(int i, const Vector3& p) { m_Points[static_cast<size_t>(i)] = p; }

    /// The curve point at t; t is not clamped, so values outside [0, 1] extrapolate the curve.
    /// A curve with no points gives the origin, with one point that point.
    Vector3 Evaluate(float t) const;
    /// out[i] = Evaluate(step * i) for i < n, to the bit; four points at a time where it can.
    void EvaluateSteps(float step, size_t n, Vector3* out) const;

private:
    std::vector<Vector3> m_Points;
};

}  // namespace engine
