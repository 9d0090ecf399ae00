#include "engine/app/WebShell.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/app/Haptics.h"
#include "engine/app/RunLoop.h"
#include "engine/app/detail/SdlEventPump.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {

// Phones report pixel ratios of 3 and more; drawing every one of those pixels costs more fill
// than the picture gains.
constexpr double kMaxPixelRatio = 2.0;
constexpr const char* kCanvas = "#canvas";

struct WebRun {
    LaunchOptions options;
    std::unique_ptr<ScriptPlayer> player;
    RenderHooks renderer;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<detail::SdlEventPump> pump;
    std::unique_ptr<RunLoop> loop;
    bool drawing = false;
    bool first = true;
    bool over = false;
    bool saveDirty = false;
    double lastMs = 0;
    double workMs = 0;  // the last frame's, for the page's frame-time readout
};

// The browser's callbacks (animation frames, visibility, the page's own calls) reach the run
// through this; there is one run per page.
WebRun*& Current() {
    static WebRun* run = nullptr;
    return run;
}

void FlushSaves(WebRun& r) {
    r.saveDirty = false;
    EM_ASM({
        if (Module.polypodFlush)
            Module.polypodFlush();
    });
}

// The canvas fills the page by CSS; its pixel size follows the CSS size at the capped ratio.
void FitCanvas(WebRun& r) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    // The page may lower the cap (?pixelratio=1: software WebGL in tests draws a quarter of the pixels).
    const double pageCap = EM_ASM_DOUBLE({ return Module.polypodMaxPixelRatio || 0; });
    const double cap = pageCap > 0 ? std::min(pageCap, kMaxPixelRatio) : kMaxPixelRatio;
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), cap);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int current = 0, currentHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &current, &currentHeight);
    if (current != width || currentHeight != height || r.first) {
        // Through SDL, so its window (and so the pointer's and fingers' mapping) is the canvas's pixels.
        SDL_SetWindowSize(r.window, width, height);
        Screen::SetSize(width, height);
        Screen::SetDpi(static_cast<float>(96.0 * ratio));
    }
}

void Finish(WebRun& r) {
    r.over = true;
    emscripten_cancel_main_loop();
    const int exitCode = r.loop->Finish();
    Engine::Reset();
    Haptics::Shutdown();
    if (r.drawing && r.renderer.Shutdown)
        r.renderer.Shutdown();
    FlushSaves(r);
    Log::Info("run over, exit code " + std::to_string(exitCode));
    EM_ASM(
        {
            if (Module.onPolypodExit)
                Module.onPolypodExit($0);
        },
        exitCode);
}

void Frame(void* arg) {
    WebRun& r = *static_cast<WebRun*>(arg);
    if (r.over)
        return;
    const double startMs = emscripten_get_now();
    FitCanvas(r);
    r.pump->Pump();
    if (!r.loop->BeforeFrame()) {
        Finish(r);
        return;
    }
    const float realDelta = r.first ? 1.0f / 60.0f : static_cast<float>((startMs - r.lastMs) / 1000.0);
    r.first = false;
    r.lastMs = startMs;
    Engine::Step(realDelta);

    const int width = Screen::GetWidth();
    const int height = Screen::GetHeight();
    if (r.drawing && r.renderer.DrawFrame) {
        r.renderer.DrawFrame(width, height);
    } else {
        glViewport(0, 0, width, height);
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // No swap: the browser shows the canvas when the callback returns.
    const int drawCalls = r.drawing && r.renderer.GetDrawCalls ? r.renderer.GetDrawCalls() : 0;
    r.workMs = emscripten_get_now() - startMs;
    if (r.saveDirty)
        FlushSaves(r);
    if (!r.loop->AfterFrame(r.workMs / 1000.0, drawCalls))
        Finish(r);
}

// A hidden page gets no animation frames, so the focus loss is played in a frame of its own at
// once: the game saves on it, and the save reaches the browser's storage before the tab may close.
void PageHidden(WebRun& r) {
    if (r.over)
        return;
    r.pump->SetFocus(false);
    Frame(&r);
    FlushSaves(r);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
    WebRun& r = *static_cast<WebRun*>(arg);
    if (event->hidden)
        PageHidden(r);
    else if (!r.over)
        r.pump->SetFocus(true);
    return EM_FALSE;
}

bool OpenContext(WebRun& r) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    Haptics::Enable();
    // The browser keeps the sound suspended until the player's first touch, which SDL waits for.
    Audio::OpenMixer();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Not resizable: the page's CSS sizes the canvas and FitCanvas sets its pixels.
    r.window = SDL_CreateWindow("Polypod", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, r.options.Width,
                                r.options.Height, SDL_WINDOW_OPENGL);
    if (r.window == nullptr) {
        Log::Error(std::string("cannot open the canvas: ") + SDL_GetError());
        return false;
    }
    r.context = SDL_GL_CreateContext(r.window);
    if (r.context == nullptr) {
        Log::Error(std::string("cannot create a WebGL 2 context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(r.window, r.context);
    Log::Info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

}  // namespace

int WebShell::Run(const LaunchOptions& options, std::unique_ptr<ScriptPlayer> player, RenderHooks renderer) {
    auto* r = new WebRun{};  // lives as long as the page
    r->options = options;
    r->player = std::move(player);
    r->renderer = std::move(renderer);
    if (!OpenContext(*r))
        return 1;
    Current() = r;
    r->pump = std::make_unique<detail::SdlEventPump>(r->window);
    Input::Install();

    r->drawing = r->renderer.Initialize ? r->renderer.Initialize() : false;
    if (!r->drawing)
        Log::Info("no renderer: the canvas is only cleared");
    if (r->player != nullptr) {
        if (r->renderer.Screenshot && r->drawing) {
            r->player->SetScreenshotHandler(r->renderer.Screenshot);
        } else {
            r->player->SetScreenshotHandler([](const std::string& file) {
                Log::Info("screenshot " + file + ": no renderer, nothing to capture");
            });
        }
    }
    Storage::SetCommitHook([r] { r->saveDirty = true; });
    emscripten_set_visibilitychange_callback(r, EM_FALSE, OnVisibility);

    // The window stays after a script that did not quit, as on the desktop.
    r->loop = std::make_unique<RunLoop>(r->options, r->player.get(), false);
    emscripten_set_main_loop_arg(Frame, r, 0, EM_FALSE);
    return 0;
}

}  // namespace engine

// Calls the page makes (web/polypod.js); the browser test reads the game through them.
extern "C" {

EMSCRIPTEN_KEEPALIVE void polypod_page_hidden() {
    if (engine::WebRun* r = engine::Current())
        engine::PageHidden(*r);
}

/// The centre of the UI element at path in CSS pixels from the canvas's top-left, into xy;
/// false when there is no such active element on screen.
EMSCRIPTEN_KEEPALIVE int polypod_locate(const char* path, float* xy) {
    engine::GameObject* object = engine::GameObject::Find(path);
    if (object == nullptr || !object->IsActiveInHierarchy())
        return 0;
    const std::optional<engine::Vector2> at = engine::ScriptPlayer::LocateElement(*object);
    if (!at)
        return 0;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(engine::kCanvas, &cssWidth, &cssHeight);
    const float sx =
        static_cast<float>(cssWidth) / static_cast<float>(std::max(1, engine::Screen::GetWidth()));
    const float sy =
        static_cast<float>(cssHeight) / static_cast<float>(std::max(1, engine::Screen::GetHeight()));
    xy[0] = at->x * sx;
    xy[1] = (static_cast<float>(engine::Screen::GetHeight()) - at->y) * sy;
    return 1;
}

/// A saved value (empty when absent); the returned text lasts until the next call.
EMSCRIPTEN_KEEPALIVE const char* polypod_load(const char* key) {
    static std::string value;
    value = engine::Storage::Load(key, "");
    return value.c_str();
}

/// The last frame's work time in milliseconds.
EMSCRIPTEN_KEEPALIVE double polypod_frame_ms() {
    engine::WebRun* r = engine::Current();
    return r != nullptr ? r->workMs : 0.0;
}
}
