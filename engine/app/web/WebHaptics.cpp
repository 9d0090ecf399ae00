// Haptics in the browser: the vibration call, where the browser has one (phones' Chrome and
// Firefox; not Safari, not desktops). Strength has no browser form; the duration carries it.
#include <emscripten.h>

#include <algorithm>

#include "engine/app/Haptics.h"

namespace engine {

namespace {

bool& Enabled() {
    static bool enabled = false;
    return enabled;
}

}  // namespace

void Haptics::Enable() {
    Enabled() = true;
}

bool Haptics::Rumble(float strength, int milliseconds) {
    if (!Enabled() || strength <= 0.0f || milliseconds <= 0)
        return false;
    // clang-format off
    return EM_ASM_INT({
        // Before the player's first touch the browser refuses, and says so in the console.
        if (typeof navigator === "undefined" || !navigator.vibrate ||
            (navigator.userActivation && !navigator.userActivation.hasBeenActive))
            return 0;
        try {
            return navigator.vibrate($0) ? 1 : 0;
        } catch (e) {
            return 0;
        }
    }, std::min(milliseconds, 5000)) != 0;
    // clang-format on
}

void Haptics::Shutdown() {
    Enabled() = false;
}

}  // namespace engine
