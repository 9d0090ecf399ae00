// LookRotations at a given vector width, so each width can be held to the others bit for bit.
#pragma once

#include <cstddef>

#include "engine/math/Math.h"

namespace engine::detail {

/// Four headings at a time (one at a time where there is no SSE).
void LookRotationsFourWide(const Vector3* forwards, Quaternion* out, size_t count);
/// Eight at a time; false, with nothing written, where the processor cannot.
bool LookRotationsEightWide(const Vector3* forwards, Quaternion* out, size_t count);

}  // namespace engine::detail
