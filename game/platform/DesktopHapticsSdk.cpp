/*
 * Turns a haptic pattern into a single rumble: Play logs the pattern's name, RumbleOf picks a
 * strength and a length in milliseconds, and both go to the engine.
 */
#include "game/platform/DesktopHapticsSdk.h"

#include "engine/app/Haptics.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

namespace {

struct Rumble {
    float strength;
    int milliseconds;
};

// How each pattern feels on a rumble motor: impacts short, notifications longer.
Rumble RumbleOf(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::LightImpact:
        case HapticPattern::Selection:
            return {0.25f, 20};
        case HapticPattern::MediumImpact:
            return {0.5f, 30};
        case HapticPattern::HeavyImpact:
            return {0.8f, 40};
        case HapticPattern::Success:
            return {0.5f, 80};
        case HapticPattern::Warning:
            return {0.7f, 120};
        case HapticPattern::Failure:
            return {0.9f, 200};
        case HapticPattern::Default:
        case HapticPattern::Vibrate:
            // Leaves the switch for the shared return below, which also answers a value outside
            // the enum. With no default label, compilers can warn when a new pattern lacks a case.
            break;
    }
    return {0.6f, 300};
}

}  // namespace

void DesktopHapticsSdk::Play(HapticPattern pattern) {
    engine::Log::Info(std::string("Haptic:") + GetHapticPatternName(pattern));
    const Rumble rumble = RumbleOf(pattern);
    engine::Haptics::Rumble(rumble.strength, rumble.milliseconds);
}

}  // namespace game
