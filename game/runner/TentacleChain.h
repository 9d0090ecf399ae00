// TentacleChain: the rig the tentacles share: five shaping points whose first children are the
// control points of a Bezier curve, and a chain of bones laid along that curve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/TransformPose.h"
#include "engine/math/BezierCurve.h"

namespace game {

class TentacleChain {
public:
    /// Checks the rig (5 shaping points with a child each, at least 2 bones), reads the curve and
    /// sizes the chain. A malformed rig logs "<who> needs ... at least 2 <boneKind>", empties both
    /// lists and gives false.
    bool Bind(const std::string& who, const std::string& boneKind, std::vector<engine::Transform*>& points,
              std::vector<engine::Transform*>& bones, engine::BezierCurve& curve);
    /// Lays bones evenly along curve from 0 to extent, each aimed at the next. The bones take their
    /// pose when read; the renderer takes the matrices from the chain's pose.
    void LayBones(const std::vector<engine::Transform*>& bones, const engine::BezierCurve& curve,
                  float extent);

    /// Copies the shaping points' control points into the curve.
    static void ReadCurve(const std::vector<engine::Transform*>& points, engine::BezierCurve& curve);
    /// Puts the five shaping points on the line from -> to (at 0, .2, .5, .7 and 1), unturned.
    /// Written through the points' pose, so a re-planted tentacle does not take its points out
    /// of it only to put them back in the same frame.
    void LineUpPoints(const std::vector<engine::Transform*>& points, const engine::Vector3& from,
                      const engine::Vector3& to);
    /// Puts the five shaping points on p, each but the last aimed at the next, and reads the curve
    /// their control points give. The points and control points take their pose when read.
    void PlacePoints(const std::vector<engine::Transform*>& points, const engine::Vector3 (&p)[5],
                     engine::BezierCurve& curve);
    /// PlacePoints in two steps, so that other work (moving the rig's root) can run while the
    /// processor is still working out the turns: AimPoints works them out for p, and
    /// PlaceAimedPoints puts the points on the same p.
    void AimPoints(const engine::Vector3 (&p)[5]);
    void PlaceAimedPoints(const std::vector<engine::Transform*>& points, const engine::Vector3 (&p)[5],
                          engine::BezierCurve& curve);
    /// Aims a shaping point or bone at the next one; a zero gap keeps the last heading.
    static void PlaceAimed(engine::Transform& t, const engine::Vector3& p, const engine::Vector3& next);
    /// The headings and rotations of a chain of n >= 2 points, each but the last aimed at the next;
    /// aimed[i] is 0 where the gap is zero (that node keeps its heading) and for the last.
    static void AimChain(const engine::Vector3* positions, size_t n, engine::Vector3* headings,
                         engine::Quaternion* rotations, std::uint8_t* aimed);

private:
    static constexpr size_t kStackBones = 32;
    engine::TransformPose m_Pose;       // the bones
    engine::TransformPose m_PointPose;  // the shaping points, their control points following
    // The chain in flat arrays, computed in one pass each and handed to the bones' pose: on the
    // stack up to kStackBones bones, in these beyond.
    std::vector<engine::Vector3> m_BonePositions;
    std::vector<engine::Vector3> m_BoneHeadings;
    std::vector<engine::Quaternion> m_BoneRotations;
    std::vector<std::uint8_t> m_BoneAimed;
    engine::Quaternion m_PointTurns[5];
    std::uint8_t m_PointAimed[5] = {};
};

}  // namespace game
