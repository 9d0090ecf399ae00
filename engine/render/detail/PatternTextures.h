// Internal: the pixels of a procedural pattern (checker, stripes, arrows, fade), GL-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

/// Whether the pattern is one of the drawn ones (an unknown name draws plain white).
bool IsPattern(const std::string& pattern);

/// size x size RGBA pixels, rows from the bottom: in every channel how much of the second colour
/// a point shows (0 white, 255 all of it). One texture serves every colour of a pattern: a
/// material mixes its second colour in by it, and the mix commutes with the texture filtering.
std::vector<uint8_t> PatternMask(const std::string& pattern, int size);

}  // namespace engine::detail
