// Tween shortcuts on transforms. Each tween targets the transform, so KillTweens(transform) and
// CompleteTweens(transform) find it and it dies silently with the transform.
#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

namespace engine {

Tween DOMove(Transform& transform, const Vector3& end, float duration);
Tween DOMoveX(Transform& transform, float end, float duration);
Tween DOMoveY(Transform& transform, float end, float duration);
Tween DOMoveZ(Transform& transform, float end, float duration);
Tween DOLocalMove(Transform& transform, const Vector3& end, float duration);
Tween DOLocalMoveX(Transform& transform, float end, float duration);
Tween DOLocalMoveY(Transform& transform, float end, float duration);
Tween DOLocalMoveZ(Transform& transform, float end, float duration);

/// Local scale.
Tween DOScale(Transform& transform, float end, float duration);
Tween DOScale(Transform& transform, const Vector3& end, float duration);
Tween DOScaleX(Transform& transform, float end, float duration);
Tween DOScaleY(Transform& transform, float end, float duration);
Tween DOScaleZ(Transform& transform, float end, float duration);

/// To a world (or local) rotation given as Euler degrees, each angle the shorter way round.
Tween DORotate(Transform& transform, const Vector3& endEuler, float duration);
Tween DOLocalRotate(Transform& transform, const Vector3& endEuler, float duration);

/// Moves the world position from where it is when the tween starts through the waypoints, in
/// full 3D at constant speed; resolution is the samples per segment that measure its length.
Tween DOPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
             PathType type = PathType::CatmullRom, int resolution = 10);

/// Kicks the local scale by punch and springs back to where it was: vibrato swings per second,
/// elasticity (0..1) how far the back swings go past the start.
Tween DOPunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                   float elasticity = 1);
Tween DOPunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1);

}  // namespace engine
