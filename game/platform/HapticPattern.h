// HapticPattern: the vibration patterns the haptics plug-in knows.
#pragma once

#include <optional>
#include <string>

namespace game {

enum class HapticPattern {
    Warning,
    Failure,
    Success,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Default,
    Vibrate,
    Selection
};

/// The pattern of a name the game uses ("light", "failure", ...); matching is exact and case-sensitive.
std::optional<HapticPattern> HapticPatternFromName(const std::string& name);
const char* GetHapticPatternName(HapticPattern pattern);

}  // namespace game
