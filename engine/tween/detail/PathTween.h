// A tween that moves a point along a Catmull-Rom path from where it is through waypoints.
#pragma once

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/detail/TweenCore.h"

namespace engine::detail {

// Moves a value along a path that is built only when the tween starts, because its first point is
// whatever the getter returns at that moment. Startup puts that point ahead of the waypoints, and
// Apply then writes the path's point for the eased progress through the setter. The waypoints are
// copied into the path rather than moved, so m_Waypoints stays intact and Startup can build the
// path again from another start.
class PathTween : public TweenCore {
public:
    PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
              std::vector<Vector3> waypoints, PathType type, int resolution)
        : m_Getter(std::move(getter)),
          m_Setter(std::move(setter)),
          m_Waypoints(std::move(waypoints)),
          m_Type(type),
          m_Resolution(resolution) {}

protected:
    void Startup() override {
        std::vector<Vector3> points;
        points.reserve(m_Waypoints.size() + 1);
        points.push_back(m_Getter());
        points.insert(points.end(), m_Waypoints.begin(), m_Waypoints.end());
        m_Path = CatmullRomPath(std::move(points), m_Resolution, m_Type);
    }
    void Apply(float eased, int) override { m_Setter(m_Path.Evaluate(eased)); }

private:
    std::function<Vector3()> m_Getter;
    std::function<void(Vector3)> m_Setter;
    std::vector<Vector3> m_Waypoints;
    PathType m_Type;
    int m_Resolution;
    CatmullRomPath m_Path;
};

}  // namespace engine::detail
