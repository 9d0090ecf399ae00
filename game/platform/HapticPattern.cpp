/*
 * Translates between pattern names and enum values through one shared table, searched from the top
 * in either direction.
 */
#include "game/platform/HapticPattern.h"

#include <array>
#include <utility>

namespace game {

namespace {
// The size must match the rows: one row short would leave a null key, which must not be compared
// with a std::string.
constexpr std::array<std::pair<const char*, HapticPattern>, 9> kPatterns = {{
    {"warning", HapticPattern::Warning},
    {"failure", HapticPattern::Failure},
    {"success", HapticPattern::Success},
    {"light", HapticPattern::LightImpact},
    {"medium", HapticPattern::MediumImpact},
    {"heavy", HapticPattern::HeavyImpact},
    {"default", HapticPattern::Default},
    {"vibrate", HapticPattern::Vibrate},
    {"selection", HapticPattern::Selection},
}};
}  // namespace

std::optional<HapticPattern> HapticPatternFromName(const std::string& name) {
    for (const auto& [key, pattern] : kPatterns) {
        if (name == key)
            return pattern;
    }
    return std::nullopt;
}

const char* GetHapticPatternName(HapticPattern pattern) {
    for (const auto& [key, value] : kPatterns) {
        if (value == pattern)
            return key;
    }
    // Empty rather than null, so callers can build a string from it.
    return "";
}

}  // namespace game
