/*
 * Opens a haptic device on demand and plays rumbles on it. All state sits in one function-local
 * static: Enable sets a flag, the first Rumble after it makes the single attempt to open, and
 * later calls reuse what that attempt left. Shutdown puts the state back to its start, so rumbling
 * again takes another Enable.
 */
#include "engine/app/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct HapticsState {
    bool enabled = false;
    bool tried = false;
    SDL_Haptic* device = nullptr;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

// Opens the first device once; most desktops have none, which is not an error.
SDL_Haptic* Device() {
    HapticsState& s = State();
    // A call before Enable gives null without setting tried, so it does not use up the one
    // attempt.
    if (!s.enabled || s.tried)
        return s.device;
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1)
        return nullptr;
    s.device = SDL_HapticOpen(0);
    if (s.device != nullptr && SDL_HapticRumbleInit(s.device) != 0) {
        Log::Info(std::string("Haptics: the device cannot rumble: ") + SDL_GetError());
        SDL_HapticClose(s.device);
        s.device = nullptr;
    }
    return s.device;
}

}  // namespace

void Haptics::Enable() {
    State().enabled = true;
}

bool Haptics::Rumble(float strength, int milliseconds) {
    SDL_Haptic* device = Device();
    if (device == nullptr)
        return false;
    // A negative duration becomes 0 before the cast; -1 would otherwise turn into 4294967295 ms.
    return SDL_HapticRumblePlay(device, std::clamp(strength, 0.0f, 1.0f),
                                static_cast<Uint32>(std::max(milliseconds, 0))) == 0;
}

void Haptics::Shutdown() {
    HapticsState& s = State();
    if (s.device != nullptr)
        SDL_HapticClose(s.device);
    if (s.tried)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    s = HapticsState{};
}

}  // namespace engine
