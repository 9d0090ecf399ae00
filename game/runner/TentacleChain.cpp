/*
 * Poses a tentacle in two layers: five shaping points, whose first children give the curve its
 * control points, and the bones laid along that curve. Bind comes first, as it checks the sizes
 * the other methods rely on and releases both poses. After that the points are placed, which
 * refreshes the curve, and LayBones samples it. Positions, turns and aimed flags are worked out in
 * flat arrays and then written through a pose in one go.
 */
#include "game/runner/TentacleChain.h"

#include "engine/core/Log.h"

namespace game {

using engine::Transform;
using engine::Vector3;

bool TentacleChain::Bind(const std::string& who, const std::string& boneKind, std::vector<Transform*>& points,
                         std::vector<Transform*>& bones, engine::BezierCurve& curve) {
    // Later code indexes five points and divides by the bone count less one, so both sizes are
    // settled here.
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
    // Released so that the next write binds to the transforms of this rig.
    m_Pose.Release();
    m_PointPose.Release();
    // A chain longer than the stack room works in these instead.
    const size_t spill = bones.size() > kStackBones ? bones.size() : 0;
    // With 40 bones each array gets 40 elements; with 20 they are emptied and LayBones uses the
    // stack.
    m_BonePositions.resize(spill);
    m_BoneHeadings.resize(spill);
    m_BoneRotations.resize(spill);
    m_BoneAimed.resize(spill);
    return true;
}

void TentacleChain::LayBones(const std::vector<Transform*>& bones, const engine::BezierCurve& curve,
                             float extent) {
    const size_t n = bones.size();
    // The arrays live for this call only: on the stack they are in cache, where arrays kept per
    // chain would come from memory once a frame for every tentacle.
    Vector3 stackPositions[kStackBones], stackHeadings[kStackBones];
    engine::Quaternion stackRotations[kStackBones];
    std::uint8_t stackAimed[kStackBones];
    const bool spilled = n > kStackBones;
    if (spilled && m_BonePositions.size() != n)
        return;  // not the bones this chain was bound to
    Vector3* positions = spilled ? m_BonePositions.data() : stackPositions;
    Vector3* headings = spilled ? m_BoneHeadings.data() : stackHeadings;
    engine::Quaternion* rotations = spilled ? m_BoneRotations.data() : stackRotations;
    std::uint8_t* aimed = spilled ? m_BoneAimed.data() : stackAimed;
    // n bones leave n - 1 gaps: 11 bones over an extent of 1 give a step of 0.1, which puts the
    // last bone at the extent itself.
    const float step = extent / static_cast<float>(n - 1);
    curve.EvaluateSteps(step, n, positions);
    AimChain(positions, n, headings, rotations, aimed);
    // Binds only when the pose does not already drive these bones, so repeated calls go straight
    // to the write.
    if (!m_Pose.Drives(bones))
        m_Pose.Bind(bones);
    m_Pose.Write(positions, rotations, aimed);
}

void TentacleChain::AimChain(const Vector3* positions, size_t n, Vector3* headings,
                             engine::Quaternion* rotations, std::uint8_t* aimed) {
    for (size_t i = 0; i + 1 < n; ++i) {
        headings[i] = positions[i + 1] - positions[i];
        // This compares the squared length, so gaps up to about 0.00001 units count as zero and
        // give no direction to aim along.
        aimed[i] = engine::Dot(headings[i], headings[i]) > 1e-10f ? 1 : 0;
    }
    aimed[n - 1] = 0;
    // Only n - 1 rotations are computed. The last heading and rotation stay unwritten, and the
    // zero flag above marks that node as not aimed.
    engine::LookRotations(headings, rotations, n - 1);
}

void TentacleChain::ReadCurve(const std::vector<Transform*>& points, engine::BezierCurve& curve) {
    for (int k = 0; k < 5; ++k)
        curve[k] = points[static_cast<size_t>(k)]->GetChild(0)->GetPosition();
}

void TentacleChain::LineUpPoints(const std::vector<Transform*>& points, const Vector3& from,
                                 const Vector3& to) {
    // On a line from 0 to 10 the points land at 0, 2, 5, 7 and 10.
    const float f[5] = {0.0f, 0.2f, 0.5f, 0.7f, 1.0f};
    Vector3 p[5];
    for (int k = 0; k < 5; ++k)
        p[k] = from + (to - from) * f[k];
    const engine::Quaternion unused[5] = {};  // not read: no point is turned
    const std::uint8_t unturned[5] = {};
    if (!m_PointPose.Drives(points))
        m_PointPose.Bind(points);
    m_PointPose.Write(p, unused, unturned);
}

void TentacleChain::PlacePoints(const std::vector<Transform*>& points, const Vector3 (&p)[5],
                                engine::BezierCurve& curve) {
    AimPoints(p);
    PlaceAimedPoints(points, p, curve);
}

// Leaves the turns and flags in members for PlaceAimedPoints. Another AimPoints call in between
// would overwrite them, so the two calls have to be paired.
void TentacleChain::AimPoints(const Vector3 (&p)[5]) {
    Vector3 headings[5];
    AimChain(p, 5, headings, m_PointTurns, m_PointAimed);
}

void TentacleChain::PlaceAimedPoints(const std::vector<Transform*>& points, const Vector3 (&p)[5],
                                     engine::BezierCurve& curve) {
    if (!m_PointPose.Drives(points))
        m_PointPose.Bind(points);
    m_PointPose.Write(p, m_PointTurns, m_PointAimed);
    // Read back from the pose after the write, so the curve follows the new places and turns of
    // the points.
    for (size_t k = 0; k < 5; ++k)
        curve[static_cast<int>(k)] = m_PointPose.ChildPosition(k);
}

// Handles a single node with the same gap threshold as AimChain, so both agree on when a heading
// is kept.
void TentacleChain::PlaceAimed(Transform& t, const Vector3& p, const Vector3& next) {
    const Vector3 d = next - p;
    if (engine::Dot(d, d) > 1e-10f)
        t.SetPositionAndRotation(p, engine::LookRotation(d));
    else
        t.SetPosition(p);
}

}  // namespace game
