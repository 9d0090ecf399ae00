// The web build draws through WebGL 2 (OpenGL ES 3.0) with no loader: this header stands in for
// the three epoxy queries the renderer makes.
#pragma once

#include <GLES3/gl3.h>
// The extension header needs the core one first.
#include <GLES2/gl2ext.h>
#include <emscripten/html5_webgl.h>

#include <cstring>

inline bool epoxy_is_desktop_gl() {
    return false;
}

inline int epoxy_gl_version() {
    return 30;
}

// WebGL extensions are off until asked for; asking turns one on when the browser has it.
inline bool epoxy_has_gl_extension(const char* name) {
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (context == 0)
        return false;
    // WebGL names drop the GL_ prefix.
    const char* webName = std::strncmp(name, "GL_", 3) == 0 ? name + 3 : name;
    return emscripten_webgl_enable_extension(context, webName) != 0;
}
