/*
 * Fills a table of SDL_mixer function pointers from one list of call names. The list is expanded
 * once to compare each field's type with the SDL header and once to bind the field, either to the
 * linked function or by a lookup in the shared library. Get runs the load on first use and then
 * hands out the same table or the same error.
 */
#include "engine/audio/detail/MixerLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <type_traits>

namespace engine::detail {

namespace {

// Every call the device makes; a field's type must match the header's declaration of Mix_<name>.
#define POLYPOD_MIXER_CALLS(X)                                                                       \
    X(OpenAudioDevice)                                                                               \
    X(CloseAudio)                                                                                    \
    X(Quit) X(AllocateChannels) X(ReserveChannels) X(GroupChannels) X(GroupAvailable) X(GroupOldest) \
        X(QuickLoad_RAW) X(FreeChunk) X(GetChunk) X(PlayChannel) X(FadeInChannel) X(FadeOutChannel)  \
            X(HaltChannel) X(HaltGroup) X(Volume) X(Pause) X(Resume) X(Playing)

// decltype only names the function's type, so this check does not make the program link against
// the mixer.
#define POLYPOD_MIXER_CHECK(name) \
    static_assert(std::is_same_v<decltype(MixerLibrary::name), decltype(&Mix_##name)>, "Mix_" #name);
POLYPOD_MIXER_CALLS(POLYPOD_MIXER_CHECK)
#undef POLYPOD_MIXER_CHECK

struct Loaded {
    MixerLibrary library;
    bool ok = false;
    std::string error;
};

#ifdef __EMSCRIPTEN__

// The web build links the mixer in.
Loaded Load() {
    Loaded loaded;
#define POLYPOD_MIXER_BIND(name) loaded.library.name = &Mix_##name;
    POLYPOD_MIXER_CALLS(POLYPOD_MIXER_BIND)
#undef POLYPOD_MIXER_BIND
    loaded.ok = true;
    return loaded;
}

#else

constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

template <typename Fn>
void Resolve(void* handle, Fn& field, const char* name, std::string& missing) {
    field = reinterpret_cast<Fn>(SDL_LoadFunction(handle, name));
    // Only the first missing name is kept and the other lookups still run; one null field is
    // enough for Load to report failure.
    if (field == nullptr && missing.empty())
        missing = name;
}

Loaded Load() {
    Loaded loaded;
    // Kept for the life of the process: chunks and the mixer's thread may outlive any one device.
    void* handle = SDL_LoadObject(kLibraryName);
    if (handle == nullptr) {
        loaded.error = SDL_GetError();
        return loaded;
    }
    std::string missing;
#define POLYPOD_MIXER_BIND(name) Resolve(handle, loaded.library.name, "Mix_" #name, missing);
    POLYPOD_MIXER_CALLS(POLYPOD_MIXER_BIND)
#undef POLYPOD_MIXER_BIND
    if (!missing.empty()) {
        loaded.error = std::string(kLibraryName) + " has no " + missing;
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* error) {
    // C++ runs this initialiser once even when threads arrive together. A failed load is
    // remembered as well, so later calls do not try again.
    static const Loaded loaded = Load();
    if (!loaded.ok) {
        if (error != nullptr)
            *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine::detail
