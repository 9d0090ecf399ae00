// RectMask2D: clips the drawing and the hit testing of everything below it to its rectangle
// (a scroll view's viewport).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class RectMask2D final : public Behaviour {
    POLYPOD_COMPONENT(RectMask2D)
public:
    /// The rectangle in screen pixels: x, y (lower-left), width, height.
    Vector4 GetScreenRect() const;
};

}  // namespace engine
