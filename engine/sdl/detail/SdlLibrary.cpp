// The SDL calls the engine makes, each forwarded to the library, which is opened at the first one.
// A call that SDL cannot serve because the library is missing fails as SDL itself would (an error
// code or null) and SDL_GetError names the library.
#include <SDL.h>
#include <dlfcn.h>

#include <string>

namespace {

// The runtime name with its version suffix, so a machine without the development package's plain
// libSDL2.so link still finds the library.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

// Holds either an open handle and an empty error, or a null handle and the reason. The handle is
// never closed, because the wrappers keep function pointers into the library.
struct Library {
    void* handle = nullptr;
    std::string error;
};

// The first call opens the library and every later one gets the same result, a failure included: a
// missing library is not looked for again. Initialization of a local static is thread-safe, so
// threads racing here wait for one open.
const Library& Get() {
    static const Library library = [] {
        Library l;
        // Global, so that the mixer (opened later by name) binds to this same SDL.
        l.handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_GLOBAL);
        if (l.handle == nullptr) {
            // Read right after the failed open, as dlerror clears its message once read and a
            // later dl call may replace it. It may also return null, which must not reach the
            // string concatenation.
            const char* why = ::dlerror();
            l.error = std::string("cannot open ") + kLibraryName + ": " + (why != nullptr ? why : "?");
        }
        return l;
    }();
    return library;
}

// Null means either that the library did not open or that it lacks this symbol; the wrappers treat
// both alike and return their failure value.
template <typename Fn>
Fn Resolve(const char* name) {
    const Library& library = Get();
    // The handle is tested before dlsym because a null handle is RTLD_DEFAULT on Linux: the search
    // would cover the whole program and could return the wrapper of the same name, which would
    // then call itself.
    return library.handle != nullptr ? reinterpret_cast<Fn>(::dlsym(library.handle, name)) : nullptr;
}

}  // namespace

// The declarations come from SDL's headers, so a signature that drifts does not compile.
#define POLYPOD_SDL_CALL(ret, name, params, args, failed)         \
    extern "C" ret name params {                                  \
        static const auto real = Resolve<decltype(&name)>(#name); \
        return real != nullptr ? real args : failed;              \
    }

// The last argument is what the caller gets without the real function: with no library, SDL_Init
// returns -1 and SDL_PollEvent 0, which ends an event loop, while SDL_GetHintBoolean hands back
// the caller's own default. Output parameters are then left untouched, so w and h of
// SDL_GetWindowSize keep what they held. Each wrapper looks its symbol up once, on its first call.
POLYPOD_SDL_CALL(int, SDL_Init, (Uint32 flags), (flags), -1)
POLYPOD_SDL_CALL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
POLYPOD_SDL_CALL(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
POLYPOD_SDL_CALL(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
POLYPOD_SDL_CALL(void, SDL_Quit, (), (), void())
POLYPOD_SDL_CALL(void, SDL_TLSCleanup, (), (), void())
POLYPOD_SDL_CALL(void, SDL_free, (void* mem), (mem), void())
POLYPOD_SDL_CALL(void*, SDL_LoadObject, (const char* file), (file), nullptr)
POLYPOD_SDL_CALL(void*, SDL_LoadFunction, (void* handle, const char* name), (handle, name), nullptr)
POLYPOD_SDL_CALL(SDL_Locale*, SDL_GetPreferredLocales, (), (), nullptr)
POLYPOD_SDL_CALL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
POLYPOD_SDL_CALL(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                 (title, x, y, w, h, flags), nullptr)
POLYPOD_SDL_CALL(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
POLYPOD_SDL_CALL(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
POLYPOD_SDL_CALL(int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window), -1)
POLYPOD_SDL_CALL(int, SDL_GetDisplayDPI, (int display, float* ddpi, float* hdpi, float* vdpi),
                 (display, ddpi, hdpi, vdpi), -1)
POLYPOD_SDL_CALL(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
POLYPOD_SDL_CALL(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
POLYPOD_SDL_CALL(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
POLYPOD_SDL_CALL(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
POLYPOD_SDL_CALL(SDL_GLContext, SDL_GL_GetCurrentContext, (), (), nullptr)
POLYPOD_SDL_CALL(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
POLYPOD_SDL_CALL(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
POLYPOD_SDL_CALL(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
POLYPOD_SDL_CALL(void, SDL_GL_UnloadLibrary, (), (), void())
POLYPOD_SDL_CALL(const char*, SDL_GetCurrentVideoDriver, (), (), nullptr)
POLYPOD_SDL_CALL(const char*, SDL_GetHint, (const char* name), (name), nullptr)
POLYPOD_SDL_CALL(SDL_bool, SDL_GetHintBoolean, (const char* name, SDL_bool defaultValue),
                 (name, defaultValue), defaultValue)
POLYPOD_SDL_CALL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
POLYPOD_SDL_CALL(SDL_bool, SDL_SetHintWithPriority,
                 (const char* name, const char* value, SDL_HintPriority priority), (name, value, priority),
                 SDL_FALSE)
POLYPOD_SDL_CALL(const char*, SDL_GetCurrentAudioDriver, (), (), nullptr)
POLYPOD_SDL_CALL(int, SDL_NumHaptics, (), (), 0)
POLYPOD_SDL_CALL(SDL_Haptic*, SDL_HapticOpen, (int index), (index), nullptr)
POLYPOD_SDL_CALL(void, SDL_HapticClose, (SDL_Haptic * haptic), (haptic), void())
POLYPOD_SDL_CALL(int, SDL_HapticRumbleInit, (SDL_Haptic * haptic), (haptic), -1)
POLYPOD_SDL_CALL(int, SDL_HapticRumblePlay, (SDL_Haptic * haptic, float strength, Uint32 length),
                 (haptic, strength, length), -1)

extern "C" const char* SDL_GetError(void) {
    static const auto real = Resolve<decltype(&SDL_GetError)>("SDL_GetError");
    // Never null on the fallback path: the text lives in the static Library, and is empty if the
    // library opened but lacks this symbol.
    return real != nullptr ? real() : Get().error.c_str();
}
