// The GL device's resources: programs, meshes, textures and render-texture framebuffers.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/GLDeviceImpl.h"
#include "engine/render/detail/Images.h"
#include "engine/render/detail/PatternTextures.h"
#include "engine/render/detail/Shaders.h"

namespace engine::detail {

namespace {

// Makes, looks up and frees the GL objects that drawing uses. Init sets up what the first frame
// needs, while the scene's programs wait for EnsureScenePrograms. Meshes, file and pattern
// textures and render-texture framebuffers are made on first request, then served from maps in
// Impl until its destructor deletes them. Texture lookups that find nothing give the white
// texture, so a draw still has something to bind. All of it, the destructor included, needs the GL
// context to be current.
GLuint CompileStage(GLenum stage, const char* body, bool gles, std::string& error) {
    GLuint shader = glCreateShader(stage);
    // GL joins the two strings into one source, so the prelude comes ahead of the body. The null
    // lengths below mean that both strings end at their terminator.
    const char* parts[2] = {ShaderPrelude(gles), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so the text is a valid string even if the driver writes nothing; a longer
        // log is cut to fit.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles and links; 0 (logged) when the program does not build.
GLuint CompileProgram(const ShaderSource& src, bool gles, const char* name, bool keepable) {
    std::string error;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, src.vertex, gles, error);
    // A failed vertex stage skips the fragment stage, so error holds the message of the stage that
    // failed.
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, src.fragment, gles, error) : 0;
    if (!vs || !fs) {
        Log::Error(std::string("Renderer: the ") + name + " shader does not compile: " + error);
        if (vs)
            glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
#ifndef __EMSCRIPTEN__
    // The hint has to come before glLinkProgram, as it takes effect at the link; it tells the
    // driver that ReadProgram will ask for the binary.
    if (keepable)
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
    (void)keepable;
#endif
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away with its program, so from here
    // on glDeleteProgram alone cleans up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::Error(std::string("Renderer: the ") + name + " shader does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

#ifndef __EMSCRIPTEN__
// A program from a kept binary; 0 when the driver refuses it (another driver build, say).
GLuint LoadProgram(const ProgramCache::Binary& binary) {
    GLuint program = glCreateProgram();
    glProgramBinary(program, binary.format, binary.data.data(), static_cast<GLsizei>(binary.data.size()));
    // glProgramBinary sets the link status just as a link does, so this tells whether the driver
    // took the binary.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A refused binary may also raise a GL error; it is handled here, not at the set-up's check.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Asks for the length, reads into a buffer of that size and trims it to the bytes actually
// written. An empty result means the driver has nothing to hand out; the program itself still
// works.
std::optional<ProgramCache::Binary> ReadProgram(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0)
        return std::nullopt;
    ProgramCache::Binary binary;
    binary.data.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data.data());
    if (written <= 0)
        return std::nullopt;
    binary.data.resize(static_cast<size_t>(written));
    binary.format = format;
    return binary;
}
#endif

}  // namespace

bool GLDevice::Impl::BuildProgram(const ShaderSource& src, const char* name, Program& out) {
    // The null characters keep the three texts apart: without them "ab" followed by "c" would give
    // the same string as "a" followed by "bc", and two different shaders could pass for one.
    const std::string sources = std::string(ShaderPrelude(gles)) + '\0' + src.vertex + '\0' + src.fragment;
#ifndef __EMSCRIPTEN__
    if (const auto kept = programCache.Find(name, sources)) {
        if (const GLuint id = LoadProgram(*kept)) {
            out.id = id;
            ++programsKept;
            return true;
        }
        Log::Info(std::string("Renderer: the driver does not take the kept ") + name +
                  " program; compiling it");
        // Forgotten before the compile, so that a binary the driver refuses is not left behind if
        // the compile fails or the new binary cannot be read back.
        programCache.Forget(name);
    }
#endif
    // On failure out is left untouched, so a program that never built keeps the id 0 that other
    // code tests for.
    const GLuint id = CompileProgram(src, gles, name, programCache.IsEnabled());
    if (id == 0)
        return false;
    out.id = id;
    ++programsCompiled;
#ifndef __EMSCRIPTEN__
    if (programCache.IsEnabled()) {
        // A binary that cannot be read back does not fail the build; the program is just not kept.
        if (const auto binary = ReadProgram(id))
            programCache.Keep(name, sources, *binary);
    }
#endif
    return true;
}

GLDevice::Impl::~Impl() {
    for (auto& [key, g] : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    // DeleteTarget erases the entry from the map, so this takes the first one until none is left;
    // a range-for would step on from an erased element.
    while (!targets.empty())
        DeleteTarget(targets.begin()->first);
    for (auto& [id, tex] : textures)
        glDeleteTextures(1, &tex);
    for (auto& [name, tex] : patternTextures)
        glDeleteTextures(1, &tex);
    for (auto& [name, tex] : fileTextures) {
        // A file that could not be loaded is cached as the white texture itself, which is deleted
        // once, with the fixed textures below.
        if (tex != white)
            glDeleteTextures(1, &tex);
    }
    glDeleteBuffers(StreamBuffer::kRing, stream.ids);
    glDeleteBuffers(StreamBuffer::kRing, indexStream.ids);
    // GL ignores the name 0 when deleting, so these calls also suit an Init that stopped before
    // making everything.
    GLuint vaos[] = {quadVao, overlayVao, mergedVao};
    glDeleteVertexArrays(3, vaos);
    GLuint texs[] = {white, shadowMap, boneTexture};
    glDeleteTextures(3, texs);
    glDeleteFramebuffers(1, &shadowFbo);
    for (Program* p : {&mesh, &skinned, &meshDepth, &skinnedDepth, &quad, &overlay}) {
        if (p->id)
            glDeleteProgram(p->id);
    }
}

// Fails on a context that is too old, an overlay program that does not build or a GL error. An
// incomplete shadow framebuffer only leaves shadowFbo at 0. Whatever was made before a failure is
// left to the destructor.
bool GLDevice::Impl::Init() {
    gles = !epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
    // Epoxy gives the version as ten times the major number plus the minor: desktop 3.2 arrives as
    // 32, is below 33 and is logged as 3.2.
    if ((!gles && version < 33) || (gles && version < 30)) {
        Log::Error("Renderer: needs OpenGL 3.3 or OpenGL ES 3.0, the context offers " +
                   std::to_string(version / 10) + "." + std::to_string(version % 10));
        return false;
    }
    Log::Info(std::string("Renderer: ") + (gles ? "OpenGL ES " : "OpenGL ") + std::to_string(version / 10) +
              "." + std::to_string(version % 10) + " context");
#ifndef __EMSCRIPTEN__
    // Programs are kept between runs where the driver can hand them out.
    GLint binaryFormats = 0;
    // Program binaries are core in OpenGL ES 3.0 and OpenGL 4.1, and an extension before that.
    // Asking a context without them would raise a GL error, which the check at the end of Init
    // would take for a failed set-up.
    if (gles || version >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &binaryFormats);
    const std::string& data = Application::GetPersistentDataPath();
    if (binaryFormats > 0 && !data.empty()) {
        // glGetString may return null, and a std::string must not be built from null, so that case
        // becomes an empty string.
        auto text = [](GLenum which) {
            const GLubyte* s = glGetString(which);
            return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string();
        };
        // A binary suits only the driver that produced it, so the strings that identify the driver
        // go along with the folder, and the suffix sets ES contexts apart from desktop ones.
        programCache = ProgramCache(data + "/shader-cache", text(GL_VENDOR) + "|" + text(GL_RENDERER) + "|" +
                                                                text(GL_VERSION) + (gles ? "|es" : ""));
    }
#endif
    // The first frame is a panel: the scene's programs wait for the first camera or the warm-up.
    if (!BuildProgram(OverlayShader(), "overlay", overlay))
        return false;
    glGenBuffers(StreamBuffer::kRing, stream.ids);
    glGenBuffers(StreamBuffer::kRing, indexStream.ids);

    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    // Which arrays are enabled is stored in the vertex array, so once is enough. The pointers are
    // set later by PointQuadAttributes, as the buffer and offset change with the upload.
    for (GLuint loc = 0; loc <= 3; ++loc)
        glEnableVertexAttribArray(loc);
    glGenVertexArrays(1, &overlayVao);
    glBindVertexArray(overlayVao);
    for (GLuint loc = 0; loc <= 4; ++loc)
        glEnableVertexAttribArray(loc);
    // Merged meshes: the mesh shader's inputs, per vertex except the model matrix and the uv
    // transform, which stay constant (identity) as the vertices are already in the world.
    glGenVertexArrays(1, &mergedVao);
    glBindVertexArray(mergedVao);
    // Locations 4 to 7 and 9 stay disabled, so GL reads the context's current attribute values
    // there. Those values are not part of the vertex array, so binding it does not bring them
    // back.
    for (GLuint loc : {0u, 1u, 2u, 8u, 10u, 11u, 12u})
        glEnableVertexAttribArray(loc);
    glBindVertexArray(0);

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // The default minifying filter expects mipmaps; with a single level the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup gives the result of testing a reference depth against the map
    // instead of the depth itself, and linear filtering can blend neighbouring results into a
    // softer shadow edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // The framebuffer has depth only. Without turning off its colour buffers, desktop GL 3.3 may
    // report it as incomplete. glDrawBuffers is used because OpenGL ES has no glDrawBuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk) {
        Log::Error("Renderer: the shadow map framebuffer is incomplete; shadows are off");
        glDeleteFramebuffers(1, &shadowFbo);
        shadowFbo = 0;
    }

    glGenTextures(1, &boneTexture);
    glBindTexture(GL_TEXTURE_2D, boneTexture);
    // Nearest filtering keeps the values of neighbouring texels from being mixed, and needs no
    // mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // No storage has been given to the bone texture yet, which the row count of 0 records.
    boneTextureRows = 0;

    // GL holds an error until it is read, so this one check covers the set-up calls above.
    // LoadProgram reads away the errors of a refused binary, which would otherwise end up here.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("Renderer: GL error " + std::to_string(err) + " while setting up");
        return false;
    }
    return true;
}

bool GLDevice::Impl::EnsureScenePrograms() {
    // Tried once, whatever the outcome, so a shader that does not build is not compiled and logged
    // again for later cameras. A failure resets all five programs, so the id of mesh stands for
    // the whole set.
    if (sceneProgramsTried)
        return mesh.id != 0;
    sceneProgramsTried = true;
    // The chain stops at the first program that does not build; those built before it are deleted
    // further down.
    if (BuildProgram(MeshShader(), "mesh", mesh) && BuildProgram(SkinnedShader(), "skinned", skinned) &&
        BuildProgram(MeshDepthShader(), "mesh depth", meshDepth) &&
        BuildProgram(SkinnedDepthShader(), "skinned depth", skinnedDepth) &&
        BuildProgram(QuadShader(), "quad", quad)) {
        if (programCache.IsEnabled()) {
            // The counts include the overlay program from Init, so when everything comes from the
            // cache this reads 6 of 6.
            Log::Info("Renderer: " + std::to_string(programsKept) + " of " +
                      std::to_string(programsKept + programsCompiled) + " programs from the shader cache");
        }
        return true;
    }
    Log::Error("Renderer: cameras only clear the screen from now on; panels are still drawn");
    // Assigning a fresh Program also drops the cached uniform locations, which mean nothing once
    // their program is deleted.
    for (Program* p : {&mesh, &skinned, &meshDepth, &skinnedDepth, &quad}) {
        if (p->id)
            glDeleteProgram(p->id);
        *p = Program{};
    }
    return false;
}

// Needs quadVao bound, and has to run while the stream's current buffer is still the one holding
// the vertices, because each pointer call records the bound buffer in the vertex array. The
// pointer argument is then a byte offset: base plus the field's place in the vertex.
void GLDevice::Impl::PointQuadAttributes(size_t base) {
    glBindBuffer(GL_ARRAY_BUFFER, stream.Current());
    const GLsizei s = sizeof(QuadVertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(base + offsetof(QuadVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(base + offsetof(QuadVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(base + offsetof(QuadVertex, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(base + offsetof(QuadVertex, style)));
}

// Works like PointQuadAttributes but needs overlayVao bound; with another vertex array bound it
// would overwrite that one's layout.
void GLDevice::Impl::PointOverlayAttributes(size_t base) {
    glBindBuffer(GL_ARRAY_BUFFER, stream.Current());
    const GLsizei s = sizeof(Vertex2D);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(base + offsetof(Vertex2D, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(base + offsetof(Vertex2D, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(base + offsetof(Vertex2D, color)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(base + offsetof(Vertex2D, shape)));
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(base + offsetof(Vertex2D, halfSize)));
}

// Feeds the mesh shader's tint and shading inputs (8 and 10 to 12) per vertex, where Upload sets
// the same locations up per instance. Needs mergedVao bound.
void GLDevice::Impl::PointMergedAttributes(size_t base) {
    glBindBuffer(GL_ARRAY_BUFFER, stream.Current());
    const GLsizei s = sizeof(MergedVertex);
    auto at = [base](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, at(offsetof(MergedVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, at(offsetof(MergedVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, at(offsetof(MergedVertex, uv)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, s, at(offsetof(MergedVertex, tint)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, s, at(offsetof(MergedVertex, shading)));
    // The shading block fills three locations: its first Vector4 goes to 10, the one after it to
    // 11, and its pattern member to 12.
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, s,
                          at(offsetof(MergedVertex, shading) + sizeof(Vector4)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, s,
                          at(offsetof(MergedVertex, shading) + offsetof(InstanceShading, pattern)));
}

// Returns with the vertex array and vertex buffer still bound, as the caller's attribute pointers
// are recorded against them; the caller unbinds the vertex array when done.
template <class Vertex>
static GpuMesh CreateBoundMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so it must be made while the
    // new array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(indices.size());
    return g;
}

// Instance attributes come from the per-instance buffer, one step per instance.
static void EnableInstanceDivisors(GLuint first, GLuint last) {
    // Includes last: 4 to 12 sets up nine locations. No pointers are set here, as instance data
    // goes through the stream, whose buffer and offset change between uploads.
    for (GLuint loc = first; loc <= last; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
}

// The cache is keyed by address, so the data must stay in place and unchanged while it is in use:
// later edits are not uploaded. The returned reference stays valid as more meshes are added,
// because an unordered_map does not move its elements.
GpuMesh& GLDevice::Impl::Upload(const MeshData& data) {
    auto it = meshes.find(&data);
    if (it != meshes.end())
        return it->second;
    GpuMesh g = CreateBoundMesh(data.vertices, data.indices);
    const GLsizei s = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    EnableInstanceDivisors(4, 12);
    // Unbound so that a later index buffer binding does not replace the one stored in this mesh.
    glBindVertexArray(0);
    return meshes.emplace(&data, g).first->second;
}

// Shares the address-keyed map, and its rules, with plain meshes. The layout differs in having a
// per-vertex frame value at location 3.
GpuMesh& GLDevice::Impl::Upload(const SkinnedMeshData& data) {
    auto it = meshes.find(&data);
    if (it != meshes.end())
        return it->second;
    GpuMesh g = CreateBoundMesh(data.vertices, data.indices);
    const GLsizei s = sizeof(SkinnedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(offsetof(SkinnedVertex, offset)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(offsetof(SkinnedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(SkinnedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<void*>(offsetof(SkinnedVertex, frame)));
    // The skinned layout has six instance locations, 8 to 13, and none at 4 to 7, where a plain
    // mesh has some.
    EnableInstanceDivisors(8, 13);
    glBindVertexArray(0);
    return meshes.emplace(&data, g).first->second;
}

GLuint MakeMaterialTexture(int width, int height, const uint8_t* rgba, bool anisotropic) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Has to follow the upload of level 0, from which the smaller levels are made; the mipmapped
    // filter below needs the full chain.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (anisotropic && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8.0f);
    return tex;
}

GLuint GLDevice::Impl::FileTexture(const std::string& file, bool flip) {
    // The flipped and unflipped forms of a file are separate textures: "a.png" flipped is stored
    // as "a.png|f".
    std::string key = file + (flip ? "|f" : "");
    auto it = fileTextures.find(key);
    if (it != fileTextures.end())
        return it->second;
    GLuint tex = white;
    // Refuses any name with two dots in a row, so "a..b.png" is turned down as well, along with
    // empty names and those starting with a slash.
    if (file.find("..") != std::string::npos || file.empty() || file[0] == '/') {
        Log::Error("Renderer: texture name \"" + file + "\" leaves the textures folder");
    } else {
        std::string path = Application::GetContentPath() + "/Resources/Textures/" + file;
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        std::string error;
        if (LoadImageRGBA(path, flip, pixels, w, h, error)) {
            tex = MakeMaterialTexture(w, h, pixels.data(), false);
        } else {
            Log::Error("Renderer: cannot load texture " + path + ": " + error);
        }
    }
    // Failures are stored too, as white, so a bad name or missing file is looked up and logged
    // once rather than on each use.
    fileTextures[key] = tex;
    return tex;
}

// A texture file takes precedence over a pattern; a material with neither gets the white texture.
GLuint GLDevice::Impl::TextureFor(const Material& m) {
    if (!m.texture.empty()) {
        // Owned by the file cache; mesh UVs have v = 0 at the bottom, so rows are flipped.
        return FileTexture(m.texture, true);
    }
    if (!IsPattern(m.pattern))
        return white;
    // One mask a pattern, whatever its colours (the instances carry them).
    auto it = patternTextures.find(m.pattern);
    if (it != patternTextures.end())
        return it->second;
    constexpr int kSize = 128;
    const std::vector<uint8_t> px = PatternMask(m.pattern, kSize);
    GLuint tex = MakeMaterialTexture(kSize, kSize, px.data(), true);
    patternTextures.emplace(m.pattern, tex);
    return tex;
}

// An unknown id gives white rather than 0, which as a GL name would mean no texture at all.
GLuint GLDevice::Impl::RendererTexture(uint32_t id) const {
    auto it = textures.find(id);
    return it != textures.end() ? it->second : white;
}

GLuint GLDevice::Impl::Resolve(const TextureRef& t) {
    switch (t.kind) {
        case TextureRef::Kind::Renderer:
            return RendererTexture(t.id);
        case TextureRef::Kind::File:
            // The file pointer is followed without a check, so a reference of this kind must carry
            // one.
            return FileTexture(*t.file, true);
        case TextureRef::Kind::White:
            break;
    }
    return white;
}

// True means the texture's framebuffer is now bound. It is made on the first request and kept even
// when incomplete, so the check and its message happen once. For an unknown texture, or one
// already found incomplete, false is returned and the current binding stays as it was.
bool GLDevice::Impl::BindTarget(uint32_t texture) {
    if (auto it = targets.find(texture); it != targets.end()) {
        if (it->second.complete)
            glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
        return it->second.complete;
    }
    auto tex = textures.find(texture);
    if (tex == textures.end())
        return false;
    Target t;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->second, 0);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // The depth buffer has the fixed render-texture size, not one read from the texture. GL draws
    // only where the attachments overlap, so a larger texture would be covered only in part.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, RenderTexture::kSize, RenderTexture::kSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    targets[texture] = t;
    if (!t.complete) {
        Log::Error("Renderer: a render texture's framebuffer is incomplete; its cameras draw nothing");
        // The new framebuffer was bound in order to build it; going back to 0 keeps later draws
        // off an incomplete one.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return t.complete;
}

// Does nothing for a texture that was never bound as a target. The colour texture is not deleted
// here, as it belongs to the textures map.
void GLDevice::Impl::DeleteTarget(uint32_t texture) {
    auto it = targets.find(texture);
    if (it == targets.end())
        return;
    glDeleteFramebuffers(1, &it->second.fbo);
    glDeleteRenderbuffers(1, &it->second.depth);
    targets.erase(it);
}

GLuint MakeRendererTexture(int width, int height, TextureFormat format, const void* pixels) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows of an R8 image are as long as its width in bytes: at width 5, GL's default alignment of
    // 4 would step 8 bytes a row and skew the image. The default is put back at the end for other
    // uploads. Null pixels reserve storage with undefined contents.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == TextureFormat::R8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return tex;
}

void GLDevice::CreateTexture(uint32_t id, int width, int height, TextureFormat format, const void* pixels) {
    const GLuint tex = MakeRendererTexture(width, height, format, pixels);
    m->textures[id] = tex;
    // Kept beside the GL name because UpdateTexture is given only an id and must upload in the
    // matching layout.
    m->formats[id] = format;
}

// Ignores an unknown id or null pixels. Rows must be tightly packed, with one byte a texel for R8
// and four otherwise, and the rectangle must lie within the texture, or GL raises an error and
// changes nothing.
void GLDevice::UpdateTexture(uint32_t id, int x, int y, int width, int height, const void* pixels) {
    auto it = m->textures.find(id);
    if (it == m->textures.end() || pixels == nullptr)
        return;
    glBindTexture(GL_TEXTURE_2D, it->second);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool red = m->formats[id] == TextureFormat::R8;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, red ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GLDevice::DestroyTexture(uint32_t id) {
    auto it = m->textures.find(id);
    if (it == m->textures.end())
        return;
    // The framebuffer goes first, as it has the texture attached; left in the map, it would also
    // be found again by a later texture with the same id.
    m->DeleteTarget(id);
    glDeleteTextures(1, &it->second);
    m->textures.erase(it);
    m->formats.erase(id);
}

}  // namespace engine::detail
