// CatmullRomPath: a smooth curve through a list of points, walked at constant speed by arc length
// (the path of DOPath). The ends are extended by mirroring their neighbours.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class PathType {
    CatmullRom,
    Linear,  // straight segments between the points
};

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    /// resolution: samples per segment used to measure length; more is a more even speed.
    CatmullRomPath(std::vector<Vector3> points, int resolution, PathType type = PathType::CatmullRom);

    /// The point at a fraction (clamped to [0, 1]) of the path's length.
    Vector3 Evaluate(float fraction) const;
    /// The point at spline parameter u: segment floor(u), local u - floor(u); u in [0, segments].
    Vector3 EvaluateSpline(float u) const;
    /// The fraction of the length at which the path passes its point i.
    float GetFractionAtPoint(int i) const;
    float GetLength() const { return m_Lengths.empty() ? 0.0f : m_Lengths.back(); }
    int GetSegmentCount() const { return static_cast<int>(m_Points.size()) - 1; }

private:
    std::vector<Vector3> m_Points;
    int m_Resolution = 1;
    PathType m_Type = PathType::CatmullRom;
    std::vector<float> m_Lengths;  // cumulative, at spline parameter k / resolution
};

}  // namespace engine
