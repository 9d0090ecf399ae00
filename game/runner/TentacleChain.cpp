#include "game/runner/TentacleChain.h"

#include "engine/core/Log.h"

namespace game {

using engine::Transform;
using engine::Vector3;

bool TentacleChain::Bind(const std::string& who, const std::string& boneKind, std::vector<Transform*>& points,
                         std::vector<Transform*>& bones, engine::BezierCurve& curve) {
    bool wellFormed = points.size() == 5 && bones.size() >= 2;
    for (Transform* p : points)
        wellFormed = wellFormed && p->GetChildCount() > 0;
    if (!wellFormed) {
        engine::Log::Error(who + " needs 5 shaping points with a child each and at least 2 " + boneKind);
        points.clear();
        bones.clear();
        return false;
    }
    ReadCurve(points, curve);
    m_Pose.Release();
    m_PointPose.Release();
    m_BonePositions.resize(bones.size());
    m_BoneHeadings.resize(bones.size());
    m_BoneRotations.resize(bones.size());
    m_BoneAimed.resize(bones.size());
    return true;
}

void TentacleChain::LayBones(const std::vector<Transform*>& bones, const engine::BezierCurve& curve,
                             float extent) {
    const size_t n = bones.size();
    const float step = extent / static_cast<float>(n - 1);
    curve.EvaluateSteps(step, n, m_BonePositions.data());
    AimChain(m_BonePositions.data(), n, m_BoneHeadings.data(), m_BoneRotations.data(), m_BoneAimed.data());
    if (!m_Pose.Drives(bones))
        m_Pose.Bind(bones);
    m_Pose.Write(m_BonePositions.data(), m_BoneRotations.data(), m_BoneAimed.data());
}

void TentacleChain::AimChain(const Vector3* positions, size_t n, Vector3* headings,
                             engine::Quaternion* rotations, std::uint8_t* aimed) {
    for (size_t i = 0; i + 1 < n; ++i) {
        headings[i] = positions[i + 1] - positions[i];
        aimed[i] = engine::Dot(headings[i], headings[i]) > 1e-10f ? 1 : 0;
    }
    aimed[n - 1] = 0;
    engine::LookRotations(headings, rotations, n - 1);
}

void TentacleChain::ReadCurve(const std::vector<Transform*>& points, engine::BezierCurve& curve) {
    for (int k = 0; k < 5; ++k)
        curve[k] = points[static_cast<size_t>(k)]->GetChild(0)->GetPosition();
}

void TentacleChain::LineUpPoints(const std::vector<Transform*>& points, const Vector3& from,
                                 const Vector3& to) {
    const float f[5] = {0.0f, 0.2f, 0.5f, 0.7f, 1.0f};
    for (int k = 0; k < 5; ++k)
        points[static_cast<size_t>(k)]->SetPosition(from + (to - from) * f[k]);
}

void TentacleChain::PlacePoints(const std::vector<Transform*>& points, const Vector3 (&p)[5],
                                engine::BezierCurve& curve) {
    Vector3 headings[5];
    engine::Quaternion rotations[5];
    std::uint8_t aimed[5];
    AimChain(p, 5, headings, rotations, aimed);
    if (!m_PointPose.Drives(points))
        m_PointPose.Bind(points);
    m_PointPose.Write(p, rotations, aimed);
    for (size_t k = 0; k < 5; ++k)
        curve[static_cast<int>(k)] = m_PointPose.ChildPosition(k);
}

void TentacleChain::PlaceAimed(Transform& t, const Vector3& p, const Vector3& next) {
    const Vector3 d = next - p;
    if (engine::Dot(d, d) > 1e-10f)
        t.SetPositionAndRotation(p, engine::LookRotation(d));
    else
        t.SetPosition(p);
}

}  // namespace game
