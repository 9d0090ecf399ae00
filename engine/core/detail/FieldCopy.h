// Internal: copies a component's visited fields onto another component of the same type.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {

/// Copies src's fields into dst; references pass through remap (which may return them unchanged).
void CopyFields(Component& src, Component& dst, const std::function<Object*(Object*)>& remap);

}  // namespace engine
