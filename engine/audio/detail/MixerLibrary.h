// SDL_mixer's calls, resolved when the first sound device opens: a run that never opens one (headless,
// tests) never maps the mixer nor the decoders it pulls in (fluidsynth, glib, modplug, ...).
#pragma once

#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace engine::detail {

struct MixerLibrary {
    int (*OpenAudioDevice)(int, uint16_t, int, int, const char*, int) = nullptr;
    void (*CloseAudio)() = nullptr;
    void (*Quit)() = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    int (*ReserveChannels)(int) = nullptr;
    int (*GroupChannels)(int, int, int) = nullptr;
    int (*GroupAvailable)(int) = nullptr;
    int (*GroupOldest)(int) = nullptr;
    Mix_Chunk* (*QuickLoad_RAW)(uint8_t*, uint32_t) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    Mix_Chunk* (*GetChunk)(int) = nullptr;
    int (*PlayChannel)(int, Mix_Chunk*, int) = nullptr;
    int (*FadeInChannel)(int, Mix_Chunk*, int, int) = nullptr;
    int (*FadeOutChannel)(int, int) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    int (*HaltGroup)(int) = nullptr;
    int (*Volume)(int, int) = nullptr;
    void (*Pause)(int) = nullptr;
    void (*Resume)(int) = nullptr;
    int (*Playing)(int) = nullptr;

    /// The process's one copy, loaded on the first call and kept; nullptr when the library or one of
    /// its calls cannot be had (error says which). Safe from any thread.
    static const MixerLibrary* Get(std::string* error);
};

}  // namespace engine::detail
