/*
 * Keeps all renderer state in one process-wide object behind static functions: the device, the
 * texture table, the overlay passes, a pending screenshot and the last frame's stats. Texture
 * calls change the CPU-side table first and reach the device only if there is one, so textures and
 * overlays can be set up before Initialize and outlast Shutdown. Initialize then replays the table
 * into the new GL device. RenderFrame gathers the passes and the screenshot path and leaves the
 * drawing to FrameRenderer.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/detail/FrameRenderer.h"
#include "engine/render/detail/GLDevice.h"
#include "engine/render/detail/NullDevice.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

namespace {

// The handle is what identifies a pass, since two std::function objects cannot be compared with
// each other.
struct OverlayEntry {
    int handle;
    std::function<void(DrawList2D&)> pass;
};

struct State {
    std::unique_ptr<detail::RenderDevice> backend;
    bool gl = false;  // the backend is the GL device (it needs its context to free anything)
    detail::FrameRenderer frame;
    std::vector<OverlayEntry> overlays;
    int nextOverlay = 1;
    std::string screenshot;
    RenderStats stats;
    uint32_t nextTexture = 1;
    uint32_t deviceGeneration = 0;
    // A CPU copy of every texture, so a new context (after Shutdown, or a lost context on a
    // phone) gets the same pixels back; none for a texture whose owner keeps its pixels.
    struct TextureInfo {
        int width, height;
        TextureFormat format;
        bool copied;
        std::vector<uint8_t> pixels;
    };
    std::unordered_map<uint32_t, TextureInfo> textures;

    // At process exit the context may already be gone; GL objects die with it, so the backend
    // is dropped without calling GL.
    ~State() {
        if (gl)
            (void)backend.release();
    }
};

using TextureInfo = State::TextureInfo;

// Built on first use, so code running during static initialisation can already create textures or
// add overlay passes.
State& S() {
    static State s;
    return s;
}

}  // namespace

// Any existing device counts as success, the null one included, so switching from null to GL takes
// a Shutdown first. The new device is stored only once it has initialised, so a failed attempt
// leaves the state as it was and can be repeated.
bool Renderer::Initialize() {
    State& s = S();
    if (s.backend)
        return true;
    if (SDL_GL_GetCurrentContext() == nullptr) {
        Log::Error("Renderer: no current OpenGL context; drawing is off");
        return false;
    }
    std::unique_ptr<detail::RenderDevice> backend = std::make_unique<detail::GLDevice>();
    if (!backend->Initialize()) {
        Log::Error("Renderer: no usable OpenGL context; drawing is off");
        return false;
    }
    s.backend = std::move(backend);
    s.gl = true;
    ++s.deviceGeneration;
    // Textures made before this context existed get their GL side now.
    for (const auto& [id, info] : s.textures)
        s.backend->CreateTexture(id, info.width, info.height, info.format,
                                 info.copied ? info.pixels.data() : nullptr);
    return true;
}

// Does not replay the texture table, which stays in place for a later GL device. Clearing gl lets
// Shutdown and process exit destroy this device without a context.
bool Renderer::InitializeNull() {
    State& s = S();
    if (s.backend)
        return true;
    s.backend = std::make_unique<detail::NullDevice>();
    s.gl = false;
    ++s.deviceGeneration;
    return true;
}

// Only the device goes: textures, ids and overlay passes stay for the next Initialize. On the path
// without a context the device is released, not destroyed, because its destructor would call GL.
void Renderer::Shutdown() {
    State& s = S();
    if (s.backend && s.gl && SDL_GL_GetCurrentContext() == nullptr) {
        // Freeing GL objects needs the context; without one they are gone with it already.
        Log::Error("Renderer: Shutdown after the GL context was destroyed; GL objects are abandoned");
        (void)s.backend.release();
        return;
    }
    s.backend.reset();
}

bool Renderer::IsInitialized() {
    return S().backend != nullptr;
}

void Renderer::RenderFrame(int width, int height) {
    State& s = S();
    // The stats are zeroed so that GetDrawCalls does not go on reporting the last frame that was
    // drawn.
    if (!s.backend) {
        s.stats = {};
        if (!s.screenshot.empty()) {
            Log::Info("Screenshot skipped (no renderer): " + s.screenshot);
            s.screenshot.clear();
        }
        return;
    }
    // The passes are copied so that one may add or remove passes while the frame is drawn; the
    // change shows from the next frame.
    std::vector<std::function<void(DrawList2D&)>> passes;
    passes.reserve(s.overlays.size());
    for (const auto& o : s.overlays)
        passes.push_back(o.pass);
    // Taking the path out before drawing makes one request give one picture, and a request made by
    // a pass during this frame waits for the next.
    std::string shot;
    shot.swap(s.screenshot);
    s.stats = s.frame.Render(*s.backend, width, height, passes, shot);
}

int Renderer::GetDrawCalls() {
    return S().stats.drawCalls;
}

const RenderStats& Renderer::GetStats() {
    return S().stats;
}

// Only one path is pending at a time: a second request before the next frame replaces the first.
void Renderer::RequestScreenshot(const std::string& path) {
    S().screenshot = path;
}

int Renderer::AddOverlayPass(std::function<void(DrawList2D&)> pass) {
    State& s = S();
    int handle = s.nextOverlay++;
    s.overlays.push_back({handle, std::move(pass)});
    return handle;
}

// An unknown or already removed handle does nothing. Handles count up from 1 and are not reused,
// so an old one cannot remove a newer pass.
void Renderer::RemoveOverlayPass(int handle) {
    auto& list = S().overlays;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const OverlayEntry& e) { return e.handle == handle; }),
        list.end());
}

namespace {

// The size is checked before an id is taken, so a refused texture uses none up. An id is given
// even without a device, and the table entry is what a later Initialize builds from. A copied 256
// x 128 RGBA8 texture holds 131072 bytes here, all zero when pixels is null.
uint32_t AddTexture(int width, int height, TextureFormat format, const void* pixels, bool copied) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Renderer: bad texture size " + std::to_string(width) + "x" + std::to_string(height));
        return 0;
    }
    State& s = S();
    uint32_t id = s.nextTexture++;
    size_t bpp = format == TextureFormat::R8 ? 1 : 4;
    TextureInfo& info = s.textures[id];
    info = {width, height, format, copied, {}};
    if (copied) {
        info.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * bpp, 0);
        if (pixels != nullptr)
            std::memcpy(info.pixels.data(), pixels, info.pixels.size());
    }
    if (s.backend)
        s.backend->CreateTexture(id, width, height, format, pixels);
    return id;
}

}  // namespace

uint32_t Renderer::CreateTexture(int width, int height, TextureFormat format, const void* pixels) {
    return AddTexture(width, height, format, pixels, true);
}

uint32_t Renderer::CreateTextureKeptByOwner(int width, int height, TextureFormat format, const void* pixels) {
    return AddTexture(width, height, format, pixels, false);
}

uint32_t Renderer::GetDeviceGeneration() {
    return S().deviceGeneration;
}

// The last callback reads the generation when called, not when the sink is made, so the atlas can
// notice a new device and upload its pixels again.
TextureSink Renderer::GetAtlasSink() {
    return {
        [](int w, int h, const void* px) { return CreateTextureKeptByOwner(w, h, TextureFormat::RGBA8, px); },
        [](uint32_t id, int x, int y, int w, int h, const void* px) { UpdateTexture(id, x, y, w, h, px); },
        [] { return GetDeviceGeneration(); }};
}

// Unknown ids and null pixels are ignored silently; a rectangle that leaves the texture is logged
// and dropped whole, not clipped.
void Renderer::UpdateTexture(uint32_t texture, int x, int y, int width, int height, const void* pixels) {
    State& s = S();
    auto it = s.textures.find(texture);
    if (it == s.textures.end())
        return;
    // Rectangles outside the texture are refused rather than handed to the driver.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > it->second.width ||
        y + height > it->second.height) {
        Log::Error("Renderer: texture update outside texture " + std::to_string(texture));
        return;
    }
    if (pixels == nullptr)
        return;
    TextureInfo& info = it->second;
    size_t bpp = info.format == TextureFormat::R8 ? 1 : 4;
    const auto* src = static_cast<const uint8_t*>(pixels);
    size_t row = static_cast<size_t>(width) * bpp;
    // Source rows are packed but the copy's rows are a full texture wide, so each row is copied
    // separately. In a 512-wide RGBA8 texture, x = 10 and y = 2 start at byte (2 * 512 + 10) * 4 =
    // 4136.
    for (int r = 0; info.copied && r < height; ++r) {  // no copy to keep up to date otherwise
        std::memcpy(&info.pixels[(static_cast<size_t>(y + r) * static_cast<size_t>(info.width) +
                                  static_cast<size_t>(x)) *
                                 bpp],
                    src + static_cast<size_t>(r) * row, row);
    }
    if (s.backend)
        s.backend->UpdateTexture(texture, x, y, width, height, pixels);
}

// Erasing from the table first makes a second destroy, or an id of 0, a no-op that does not reach
// the device.
void Renderer::DestroyTexture(uint32_t texture) {
    State& s = S();
    if (s.textures.erase(texture) == 0)
        return;
    if (s.backend)
        s.backend->DestroyTexture(texture);
}

}  // namespace engine
