// The renderer facade: draws the loaded scenes through OpenGL into the current context, then the
// UI's 2D overlay lists. Until Initialize succeeds every call is a no-op (the null twin), so the
// headless face and tests use the same components without a GPU.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/DrawList2D.h"

namespace engine {

struct TextureSink;

enum class TextureFormat {
    RGBA8,  // 4 bytes a pixel
    R8,     // 1 byte a pixel (coverage, glyph atlases); sampled as (1, 1, 1, r) in 2D lists
};

/// What the last frame cost, for reports and benchmarks.
struct RenderStats {
    int drawCalls = 0;
    /// Scene draws: instanced batches and merged transparent runs (the 2D overlays not counted).
    int batches = 0;
    /// Objects drawn by those batches (instances, quads).
    int64_t instances = 0;
    int64_t triangles = 0;
    /// Merged small meshes moved into the world this frame; the rest were kept from the last one.
    int64_t mergedMoved = 0;
    /// CPU time (this thread) of the renderer's own preparation (scene walk, batching, bone and instance
    /// packing), without the time spent inside GL calls. Not measured (0) on the null device.
    double prepareMilliseconds = 0.0;
};

class Renderer {
public:
    /// Loads GL functions and builds shaders for the context current on this thread (the window
    /// shell creates it). False, with a log line, when there is no usable GL 3.3 context.
    static bool Initialize();
    /// The null device: every frame is built and counted, nothing is drawn (headless reports).
    static bool InitializeNull();
    /// Frees GL objects; the context must still be current. Back to the null twin afterwards.
    static void Shutdown();
    static bool IsInitialized();

    /// Draws one frame into the default framebuffer of the given size in pixels: every enabled
    /// camera by depth (the main camera when none), then the overlay passes in order.
    static void RenderFrame(int width, int height);
    /// Draw calls issued by the last RenderFrame (0 in the null twin).
    static int GetDrawCalls();
    static const RenderStats& GetStats();

    /// Writes a PNG of the next drawn frame to path (directories must exist). In the null twin
    /// nothing is written and an info line says so.
    static void RequestScreenshot(const std::string& path);
    /// Same as RequestScreenshot.
    static void Screenshot(const std::string& path) { RequestScreenshot(path); }

    /// A pass called once a frame after the 3D scene; it appends its canvases to the list in
    /// sorting order and the renderer draws the list at once. Passes survive Engine::Reset.
    /// Returns a handle for RemoveOverlayPass.
    static int AddOverlayPass(std::function<void(DrawList2D&)> pass);
    static void RemoveOverlayPass(int handle);

    /// A texture the 2D lists (and sprites) can name. pixels may be null (zeros until
    /// updated); rows are tightly packed, first row at the top. Returns 0 only for a bad size.
    /// Ids stay valid until DestroyTexture (also in the null twin) and across Shutdown and a new
    /// Initialize: the renderer keeps a CPU copy of the pixels.
    static uint32_t CreateTexture(int width, int height, TextureFormat format, const void* pixels);
    /// As CreateTexture, for an owner that keeps the pixels itself (the glyph atlas): no copy here.
    /// A new device starts such a texture blank; the owner uploads it again once
    /// GetDeviceGeneration has changed.
    static uint32_t CreateTextureKeptByOwner(int width, int height, TextureFormat format, const void* pixels);
    /// Changes whenever a new device (GL or null) takes over.
    static uint32_t GetDeviceGeneration();
    /// The glyph atlas's way in: RGBA8 textures kept by their owner, and the device generation.
    static TextureSink GetAtlasSink();
    /// Replaces a rectangle (x, y from the top-left) of the texture with tightly packed pixels.
    static void UpdateTexture(uint32_t texture, int x, int y, int width, int height, const void* pixels);
    static void DestroyTexture(uint32_t texture);
};

}  // namespace engine
