/*
 * Opens a hidden SDL window and an OpenGL context on it, so drawing can run with nothing on
 * screen. The constructor does the whole setup and returns at the first failing step, leaving the
 * reason in Impl's error text. The other methods test the handles they use, so a half-built object
 * can still be queried and destroyed.
 */
#include "engine/render/OffscreenContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/render/GLDriverDefaults.h"

namespace engine {

struct OffscreenContext::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;
    int width = 0, height = 0;
    std::string error;
};

OffscreenContext::OffscreenContext(int width, int height, bool gles) : m(std::make_unique<Impl>()) {
    m->width = width;
    m->height = height;
    ApplyGLDriverDefaults();
    // Video may already be running for someone else; ownsVideo is set only when it is started
    // here, so the destructor leaves a shared one running.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            m->error = std::string("no video: ") + SDL_GetError();
            return;
        }
        m->ownsVideo = true;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    // With gles this asks for 3.0, otherwise 3.3. SDL reads these attributes while creating the
    // window and context, so they must come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    m->window = SDL_CreateWindow("polypod offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                 height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m->window == nullptr) {
        m->error = std::string("no window: ") + SDL_GetError();
        return;
    }
    m->context = SDL_GL_CreateContext(m->window);
    if (m->context == nullptr) {
        m->error =
            std::string(gles ? "no OpenGL ES 3.0 context: " : "no GL 3.3 core context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(m->window, m->context);
    // Acts on the current context, hence after SDL_GL_MakeCurrent; 0 keeps Swap from waiting for
    // vertical sync.
    SDL_GL_SetSwapInterval(0);
}

OffscreenContext::~OffscreenContext() {
    if (m->context)
        SDL_GL_DeleteContext(m->context);
    if (m->window)
        SDL_DestroyWindow(m->window);
    if (m->ownsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool OffscreenContext::IsValid() const {
    // The context is made last, so non-null means every earlier step succeeded.
    return m->context != nullptr;
}
const std::string& OffscreenContext::GetError() const {
    return m->error;
}
int OffscreenContext::GetWidth() const {
    return m->width;
}
int OffscreenContext::GetHeight() const {
    return m->height;
}
void OffscreenContext::Swap() {
    if (m->window)
        SDL_GL_SwapWindow(m->window);
}
// Blocks until the GPU has completed the commands issued so far.
void OffscreenContext::Finish() {
    if (m->context)
        glFinish();
}

}  // namespace engine
