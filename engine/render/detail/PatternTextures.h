// Internal: the pixels of a material's procedural pattern (checker, stripes, arrows), GL-free.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
struct Material;
}

namespace engine::detail {

/// size x size RGBA pixels, rows from the bottom; white where the pattern is off.
std::vector<uint8_t> PatternPixels(const Material& m, int size);

}  // namespace engine::detail
