/*
 * Runs the game in an SDL window: it opens the window and GL context, sets up the screen size,
 * input and renderer, then loops until RunLoop says to stop. Each turn pumps events, steps the
 * engine, draws, swaps, reports its work time and sleeps up to the frame cap. Window owns the SDL
 * objects and is the first local in Run, so it is destroyed last. The engine, audio and renderer
 * are shut down by hand before that, while the GL context still exists.
 */
#include "engine/app/WindowShell.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/app/Haptics.h"
#include "engine/app/RunLoop.h"
#include "engine/app/SystemLocale.h"
#include "engine/app/detail/SdlEventPump.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupTimeline.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/render/GLDriverDefaults.h"

namespace engine {

namespace {

// SDL reports no driver until video is initialised, so the answer counts only after SDL_Init.
bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string(driver) == "x11";
}

// Owns the SDL objects so every early return tears them down in order.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set once SDL_Init has succeeded, so a failed start does not call SDL_Quit.
    bool sdl = false;

    ~Window() {
        Close();
        if (sdl)
            SDL_Quit();
    }

    // Deletes the context before its window and nulls both, so the destructor can call this again
    // after the GLX retry without deleting anything twice. SDL itself stays up for that retry.
    void Close() {
        if (context != nullptr)
            SDL_GL_DeleteContext(context);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
    }

    // Makes a second attempt only when the driver is X11 and the EGL hint was set here; with a
    // player's own setting the first error is final.
    bool Open(const LaunchOptions& options) {
        ApplyGLDriverDefaults();
        // On X11, SDL's GLX path opens a throwaway context to read the extensions before the real
        // one; through EGL the window is up about 20 ms sooner. A player's own setting wins, and
        // GLX stays the fallback for a desktop without a working EGL.
        const bool eglOurs = SDL_GetHint(SDL_HINT_VIDEO_X11_FORCE_EGL) == nullptr;
        if (eglOurs)
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("cannot start SDL video (no display? try --headless): ") + SDL_GetError());
            return false;
        }
        sdl = true;
        StartupTimeline::Mark("SDL");
        ReadSystemLocales();
        Haptics::Enable();
        const bool x11 = OnX11();
        std::string error;
        if (OpenGL(options, error))
            return true;
        if (!(x11 && eglOurs)) {
            Log::Error(error);
            return false;
        }
        Log::Info(error + "; trying GLX");
        // The first window was made for EGL, so it goes before the retry, and the GL library is
        // unloaded so that the next window loads one by the changed hint.
        Close();
        SDL_GL_UnloadLibrary();
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_OVERRIDE);
        if (OpenGL(options, error))
            return true;
        Log::Error(error);
        return false;
    }

    // The window with a current GL 3.3 core context; error says what failed.
    bool OpenGL(const LaunchOptions& options, std::string& error) {
        // SDL reads these attributes while creating the window and the context, so they come
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        // A failure from here on leaves what was already made in the members, for Close or the
        // destructor to release.
        window = SDL_CreateWindow("Polypod", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                                  options.Height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window == nullptr) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            error = std::string("cannot create a GL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        if (SDL_GL_MakeCurrent(window, context) != 0) {
            error = std::string("cannot make the GL context current: ") + SDL_GetError();
            return false;
        }
        // The loop paces itself (Application::SetTargetFrameRate), so vsync stays off.
        SDL_GL_SetSwapInterval(0);
        std::string through;
        if (OnX11())
            through =
                SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE) ? " through EGL" : " through GLX";
        Log::Info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + through);
        return true;
    }
};

}  // namespace

int WindowShell::Run(const LaunchOptions& options, ScriptPlayer* player, const RenderHooks& renderer) {
    using Clock = std::chrono::steady_clock;
    Window w;
    if (!w.Open(options))
        return 1;
    StartupTimeline::Mark("window");
    detail::SdlEventPump pump(w.window);
    // Screen needs its size before the renderer starts; resize events are not read until the first
    // Pump.
    pump.UpdateScreen();
    Input::Install();

    // A missing Initialize hook counts as no renderer: the loop then clears the window itself, and
    // the drawing, count and Shutdown hooks are all skipped.
    bool drawing = renderer.Initialize ? renderer.Initialize() : false;
    StartupTimeline::Mark("renderer");
    if (!drawing)
        Log::Info("no renderer: the window is only cleared");
    if (player != nullptr) {
        if (renderer.Screenshot && drawing) {
            player->SetScreenshotHandler(renderer.Screenshot);
        } else {
            player->SetScreenshotHandler([](const std::string& file) {
                Log::Info("screenshot " + file + ": no renderer, nothing to capture");
            });
        }
    }

    RunLoop loop(options, player, false);
    auto last = Clock::now();
    bool first = true;
    bool soundAsked = false;
    while (true) {
        const auto start = Clock::now();
        // Pumped first, so that a resize has reached Screen before this frame's step and drawing
        // use it.
        pump.Pump();
        if (!loop.BeforeFrame())
            break;
        // The first frame has no predecessor and counts as 1/60 s. Later deltas run from start to
        // start and so include the sleep: about 0.02 s at a cap of 50.
        const float realDelta = first ? 1.0f / 60.0f : std::chrono::duration<float>(start - last).count();
        first = false;
        last = start;
        Engine::Step(realDelta);

        const int width = Screen::GetWidth();
        const int height = Screen::GetHeight();
        if (drawing && renderer.DrawFrame) {
            renderer.DrawFrame(width, height);
        } else {
            glViewport(0, 0, width, height);
            glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        SDL_GL_SwapWindow(w.window);
        StartupTimeline::Mark("first frame");
        if (!soundAsked) {
            // The sound device opens beside the first frames instead of before them.
            Audio::OpenMixerAhead();
            soundAsked = true;
        }
        StartupTimeline::NoteFrame(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (const std::string line = StartupTimeline::TakeLine("shown"); !line.empty())
            Log::Info(line);
        FrameCounts counts;
        if (drawing && renderer.GetCounts)
            counts = renderer.GetCounts();
        else if (drawing && renderer.GetDrawCalls)
            counts.drawCalls = renderer.GetDrawCalls();
        // Taken after the swap but before the sleep, so 4 ms of work at a cap of 50 is reported as
        // 0.004, not 0.02.
        const double work = std::chrono::duration<double>(Clock::now() - start).count();
        if (!loop.AfterFrame(work, counts))
            break;

        const int cap = Application::GetTargetFrameRate();
        if (cap > 0) {
            // The wake-up time counts from the frame's start: a cap of 50 allows 20 ms, so after 6
            // ms of work 14 ms are slept. A late frame does not sleep, and the lost time is not
            // made up, because start is read anew each turn. A cap of 0 or less means no sleep at
            // all.
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(1.0 / cap)));
        }
    }

    int exitCode = loop.Finish();
    Engine::Reset();  // components release their GPU handles while the renderer still lives
    Haptics::Shutdown();
    // Comes after the reset, whose audio hook keeps the device and the play history for this call
    // to log and close.
    Audio::Shutdown();
    if (drawing && renderer.Shutdown)
        renderer.Shutdown();
    return exitCode;
}

}  // namespace engine
