// The size of the frame being drawn, so cameras measure against it instead of Screen's size.
#pragma once

#include "engine/math/Math.h"

namespace engine::detail {

/// Zero outside RenderFrame.
Vector2& CurrentTargetSize();

}  // namespace engine::detail
