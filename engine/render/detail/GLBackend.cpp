/*
 * Draws a frame with OpenGL 3.3 or OpenGL ES 3.0 from the renderers, lights and cameras alive at
 * that moment. Initialize must succeed before Render runs. Render takes the light, packs the bone
 * frames once, draws the shadow map around the main camera, then draws cameras with a target
 * texture, screen cameras and finally the 2D overlays. Each pass refills the same scratch lists,
 * so what it collects must be uploaded and drawn before the next pass starts. GPU copies of meshes
 * and textures are made on first use and kept in maps. GL calls need the context current on this
 * thread.
 */
#include "engine/render/detail/GLBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/detail/FrameTarget.h"
#include "engine/render/detail/Images.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/render/detail/Shaders.h"
#include "engine/text/Font.h"

namespace engine::detail {

namespace {

// Side of the square shadow map in texels. The map's storage, the shadow viewport, the snapping
// step in ShadowPass and uShadowTexel all derive from it, so they follow a change made here.
constexpr int kShadowMapSize = 1024;
constexpr int kBoneTextureWidth = 1024;    // texels a row; matches the shader
constexpr float kCoarseTubePixels = 6.0f;  // tubes thinner than this radius on screen go coarse

// A linked program with a cache of its uniform locations, so a name is looked up in the driver
// once. An id of 0 means it was not built.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;

    // A name the shader lacks gives -1, and that is cached like any other location. GL ignores
    // uniform writes to -1, so callers may set a uniform that the linker dropped from this
    // program.
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end())
            return it->second;
        GLint loc = glGetUniformLocation(id, name);
        uniforms.emplace(name, loc);
        return loc;
    }
};

// Compiles one stage and returns its name, or 0 with the driver's log in error. The log is cut at
// 2047 characters, and a failed shader is deleted here so the caller has nothing to release.
GLuint CompileStage(GLenum stage, const char* body, bool gles, std::string& error) {
    GLuint shader = glCreateShader(stage);
    // The prelude goes in as the first string because a #version line is only legal before other
    // code. It also lets one body serve both desktop GL and ES.
    const char* parts[2] = {ShaderPrelude(gles), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles and links both stages into out. On failure it logs under the given name, releases what
// it made and leaves out.id untouched, so the destructor sees 0 for that program.
bool BuildProgram(const ShaderSource& src, bool gles, const char* name, Program& out) {
    std::string error;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, src.vertex, gles, error);
    // The fragment stage is skipped when the vertex stage failed, so error still holds the vertex
    // log when it is reported below.
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, src.fragment, gles, error) : 0;
    if (!vs || !fs) {
        Log::Error(std::string("Renderer: the ") + name + " shader does not compile: " + error);
        if (vs)
            glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Once attached, the shaders are only flagged for deletion here; GL frees them together with
    // the program, so nobody has to remember their names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::Error(std::string("Renderer: the ") + name + " shader does not link: " + log);
        glDeleteProgram(program);
        return false;
    }
    out.id = program;
    return true;
}

// Vertex array, its two buffers and the index count for one uploaded mesh. The names are released
// in Impl's destructor, so copies of this struct do not own anything.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

// Copied byte for byte into the instance buffer, 96 bytes each. The model matrix must stay the
// first member: SetInstanceAttributes finds its columns from the start of the instance, while tint
// and uv are found with offsetof.
struct MeshInstance {
    Matrix4x4 model;
    Vector4 tint;
    Vector4 uv;  // scale xy, offset zw
};

// Per-instance data for a skinned tube. It has no model matrix because the bone frames are already
// in world space.
struct SkinInstance {
    Vector4 tint;
    Vector4 uv;
    // Stored as a float and counted in frames, not texels: a frame takes three texels of the bone
    // texture.
    Vector4 bones;  // x = first bone
};

// Vertex of sprites, particles and text. Positions are in world space, computed on the CPU, so
// quads of different objects can share one draw call.
struct QuadVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

// One batch: a mesh and a material, with its instances in this frame's instance buffer.
struct Batch {
    // Tells which type the untyped mesh pointer has and which instance buffer first counts in.
    // DrawBatch casts by this flag, so the two must be set together.
    bool skinned = false;
    const void* mesh = nullptr;
    // Points into the material library and is read again while drawing, so the material has to
    // stay where it is until the pass is finished.
    const Material* material = nullptr;
    bool receiveShadows = true;
    size_t first = 0;
    size_t count = 0;
};

// Chooses which half of a TransparentItem is filled: batch for Mesh and Skinned, the texture and
// vertex range for Quads.
enum class ItemKind { Mesh, Skinned, Quads };

// A transparent thing, drawn back to front.
struct TransparentItem {
    ItemKind kind;
    // Distance along the camera's forward axis, not straight-line distance. Larger is farther and
    // is drawn earlier.
    float depth = 0;
    Batch batch;            // Mesh, Skinned
    GLuint texture = 0;     // Quads
    bool additive = false;  // Quads
    bool round = false;     // Quads: particles
    size_t firstVertex = 0, vertexCount = 0;
};

// Takes the six clip planes straight from a view-projection matrix, as left, right, bottom, top,
// near, far, with normals pointing inwards. GLM stores columns, so the transpose makes t[i] row i.
// The near plane is row 3 plus row 2, which assumes clip depth from -1 to 1.
std::vector<Vector4> FrustumPlanes(const Matrix4x4& vp) {
    Matrix4x4 t = glm::transpose(vp);
    std::vector<Vector4> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                   t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Dividing by the normal's length makes the plane equation give world units, which
    // SphereVisible needs to compare it with a radius. The floor of 1e-6 avoids a division by zero
    // for a degenerate matrix.
    for (auto& p : planes)
        p /= std::max(1e-6f, glm::length(Vector3(p)));
    return planes;
}

// Rejects a sphere only when it lies wholly behind one plane. With r = 1, a centre 0.5 behind a
// plane is kept and one 1.5 behind is dropped. Spheres near a frustum corner can pass although
// they are outside, which costs a draw but loses nothing visible.
bool SphereVisible(const std::vector<Vector4>& planes, const Vector3& c, float r) {
    for (const auto& p : planes) {
        if (glm::dot(Vector3(p), c) + p.w < -r)
            return false;
    }
    return true;
}

// Paints a square RGBA texture for a material's named pattern, white where the pattern is off and
// patternColor where it is on. A name not handled below gives a plain white square.
std::vector<uint8_t> PatternPixels(const Material& m, int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    auto put = [&](int x, int y, bool second) {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
        Color c = second ? m.patternColor : Color::White();
        // Clamped first, because converting an out-of-range float to uint8_t is undefined. The
        // conversion truncates, so 0.5 becomes 127.
        px[i] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
        px[i + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
        px[i + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
        px[i + 3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampling at texel centres keeps u and v strictly between 0 and 1 and puts the
            // pattern's edges between texels. With size 128, x = 63 gives 0.496 and x = 64 gives
            // 0.504, so the checker changes exactly halfway.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            bool second = false;
            if (m.pattern == "checker") {
                // True when just one of the two coordinates is in its lower half, giving a two by
                // two board whose bottom-left square is white.
                second = (u < 0.5f) != (v < 0.5f);
            } else if (m.pattern == "stripes") {
                // Four stripe pairs across the texture. At size 128, texels 0 to 15 take the
                // pattern colour, 16 to 31 stay white, and so on.
                second = std::fmod(u * 4.0f, 1.0f) < 0.5f;
            } else if (m.pattern == "arrows") {
                // Chevrons pointing along +V (up the texture, forward along a track).
                float chevron = std::fmod(v - std::abs(u - 0.5f) * 0.8f + 1.0f, 1.0f);
                // The 1.0f added before fmod matters because v minus the slope goes down to about
                // -0.39, and fmod of a negative number stays negative. The 0.38 limit leaves a
                // white margin on both sides.
                second = chevron > 0.15f && chevron < 0.45f && std::abs(u - 0.5f) < 0.38f;
            }
            put(x, y, second);
        }
    }
    return px;
}

// Measures the renderer's own CPU work (this thread's CPU time, so preemption on a busy
// machine does not count) into an accumulator.
class PrepareTimer {
public:
    // Timing runs from construction to the end of the enclosing scope. Callers wrap just the CPU
    // preparation in braces and leave the GL uploads outside, so driver time is not counted.
    explicit PrepareTimer(double& total) : m_Total(total), m_Start(Now()) {}
    ~PrepareTimer() { m_Total += Now() - m_Start; }

private:
    static double Now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // Milliseconds: seconds times 1000 plus nanoseconds divided by a million.
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }
    double& m_Total;
    double m_Start;
};

}  // namespace

// Holds the GL names and the working lists behind GLBackend. GL names start at 0, which the
// glDelete calls ignore, so the destructor can run after an Init that stopped halfway.
struct GLBackend::Impl {
    bool gles = false;
    Program mesh, skinned, meshDepth, skinnedDepth, quad, overlay;
    // Keyed by the address of the mesh data, for both plain and skinned meshes. Since
    // unordered_map does not move its elements, a reference returned by Upload survives later
    // insertions.
    std::unordered_map<const void*, GpuMesh> meshes;
    GLuint instanceBuffer = 0, skinInstanceBuffer = 0;
    GLuint quadVao = 0, quadVbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayEbo = 0;
    // One white texel that stands in wherever there is no texture, so shaders can multiply by the
    // sample without a special case.
    GLuint white = 0;
    GLuint shadowFbo = 0, shadowMap = 0;
    GLuint boneTexture = 0;
    // Rows allocated in the bone texture, not rows in use. It grows in UploadBones and does not
    // shrink.
    int boneTextureRows = 0;
    std::unordered_map<uint32_t, GLuint> textures;  // renderer id -> GL name
    // Pixel format by renderer id, remembered because UpdateTexture must describe its pixels the
    // same way CreateTexture did.
    std::unordered_map<uint32_t, TextureFormat> formats;
    struct Target {
        GLuint fbo = 0, depth = 0;
        // Kept false for a framebuffer that failed its check, so the failure is remembered and
        // logged once instead of in each frame.
        bool complete = false;
    };
    std::unordered_map<uint32_t, Target> targets;  // framebuffers of RenderTextures, by texture id
    std::unordered_map<std::string, GLuint> materialTextures;
    std::unordered_map<std::string, GLuint> fileTextures;
    // Library version for which materialTextures was filled.
    int materialVersion = -1;
    int drawCalls = 0;
    int64_t triangles = 0;
    // CPU milliseconds spent collecting and sorting in the current frame. Render zeroes it and the
    // PrepareTimer scopes add to it.
    double prepareMs = 0.0;

    // Per-frame scratch, kept to reuse the memory.
    std::vector<Vector4> boneData;
    // World matrices of one renderer's bones at a time; CollectBones clears it for each tube
    // before blending them into boneData.
    std::vector<Matrix4x4> boneMatrices;
    std::vector<MeshInstance> meshInstances;
    std::vector<SkinInstance> skinInstances;
    std::vector<QuadVertex> quadVertices;
    std::vector<Batch> opaque;
    std::vector<TransparentItem> transparent;
    DrawList2D overlayList;

    // One active tube for the current frame, made by CollectBones and read by each BuildBatches
    // call. The raw pointers are only good until the renderers change, so the list is rebuilt in
    // each frame.
    struct SkinEntry {
        SkinnedMeshRenderer* renderer;
        const SkinnedMeshData* mesh;
        const SkinnedMeshData* shadowMesh;
        int firstFrame;        // frames of mesh in the bone texture
        int firstShadowFrame;  // frames of shadowMesh
        Vector3 center;        // bounding sphere of the tube, world space
        float radius;
        float thickness;  // largest tube radius, world units
    };
    std::vector<SkinEntry> skins;

    // Lighting for the frame.
    Vector3 lightDir{0.3f, -1.0f, 0.45f};
    // Already multiplied by the light's intensity, so components may exceed 1.
    Color lightColor{1.0f, 0.96f, 0.88f, 1.0f};
    Color ambient{0.42f, 0.46f, 0.55f, 1.0f};
    // True only if the main light wants shadows and the shadow framebuffer is usable.
    // SetFrameUniforms and SetMaterial turn it into zero strengths, so shaders need no second
    // variant.
    bool shadows = false;
    float shadowStrength = 0.65f;
    // World to light clip space. ShadowPass sets it, and the camera passes must use the same
    // matrix the map was drawn with.
    Matrix4x4 lightViewProj{1.0f};

    ~Impl();
    bool Init();
    GpuMesh& Upload(const MeshData& data);
    GpuMesh& Upload(const SkinnedMeshData& data);
    GLuint TextureFor(const Material& m);
    GLuint FileTexture(const std::string& file, bool flip);
    GLuint RendererTexture(uint32_t id) const;
    void CollectBones();
    void UploadBones();
    void BuildBatches(const Camera* camera, const Matrix4x4& viewProj, const Vector3& cameraPos,
                      bool shadowCasters);
    void BuildQuads(const Camera& camera, const Matrix4x4& view);
    void SortTransparent();
    void UploadInstances();
    void SetInstanceAttributes(bool skinnedBatch, size_t first);
    void DrawBatch(const Batch& b, bool depthOnly);
    void SetMaterial(Program& p, const Batch& b);
    void SetFrameUniforms(Program& p, const Matrix4x4& viewProj, const Vector3& cameraPos,
                          const Camera& camera);
    void ShadowPass(const Camera& camera);
    void DrawCamera(Camera& camera, bool toTexture);
    bool BindTarget(uint32_t texture);
    void DeleteTarget(uint32_t texture);
    void DrawOverlays(int width, int height, const std::vector<std::function<void(DrawList2D&)>>& overlays);
};

// Needs the GL context still current.
GLBackend::Impl::~Impl() {
    for (auto& [key, g] : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    // DeleteTarget erases the entry, so the loop starts again from begin() instead of holding an
    // iterator that would become invalid.
    while (!targets.empty())
        DeleteTarget(targets.begin()->first);
    for (auto& [id, tex] : textures)
        glDeleteTextures(1, &tex);
    for (auto& [name, tex] : materialTextures) {
        if (tex != white)
            glDeleteTextures(1, &tex);
    }
    for (auto& [name, tex] : fileTextures) {
        if (tex != white)
            glDeleteTextures(1, &tex);
    }
    GLuint buffers[] = {instanceBuffer, skinInstanceBuffer, quadVbo, overlayVbo, overlayEbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {quadVao, overlayVao};
    glDeleteVertexArrays(2, vaos);
    GLuint texs[] = {white, shadowMap, boneTexture};
    glDeleteTextures(3, texs);
    glDeleteFramebuffers(1, &shadowFbo);
    for (Program* p : {&mesh, &skinned, &meshDepth, &skinnedDepth, &quad, &overlay}) {
        if (p->id)
            glDeleteProgram(p->id);
    }
}

// Builds the programs and the GL objects that live as long as the backend. Returns false, after
// logging, for a context that is too old, a shader that fails or a GL error. A broken shadow
// framebuffer is not fatal.
bool GLBackend::Impl::Init() {
    gles = !epoxy_is_desktop_gl();
    // The version comes as major times ten plus minor, so 33 is 3.3 and the log splits it with /
    // 10 and % 10.
    int version = epoxy_gl_version();
    if ((!gles && version < 33) || (gles && version < 30)) {
        Log::Error("Renderer: needs OpenGL 3.3 or OpenGL ES 3.0, the context offers " +
                   std::to_string(version / 10) + "." + std::to_string(version % 10));
        return false;
    }
    Log::Info(std::string("Renderer: ") + (gles ? "OpenGL ES " : "OpenGL ") + std::to_string(version / 10) +
              "." + std::to_string(version % 10) + " context");
    if (!BuildProgram(MeshShader(), gles, "mesh", mesh) ||
        !BuildProgram(SkinnedShader(), gles, "skinned", skinned) ||
        !BuildProgram(MeshDepthShader(), gles, "mesh depth", meshDepth) ||
        !BuildProgram(SkinnedDepthShader(), gles, "skinned depth", skinnedDepth) ||
        !BuildProgram(QuadShader(), gles, "quad", quad) ||
        !BuildProgram(OverlayShader(), gles, "overlay", overlay)) {
        return false;
    }
    glGenBuffers(1, &instanceBuffer);
    glGenBuffers(1, &skinInstanceBuffer);

    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    // A vertex array remembers which buffer was bound when each attribute pointer was set. Later
    // glBufferData calls on quadVbo replace the contents but keep the name, so this layout is
    // described once.
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));

    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayEbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    // The index buffer binding is part of the vertex array's own state, so it has to be bound
    // while overlayVao is bound. The array buffer binding is not; only the pointers below capture
    // it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo);
    const GLsizei s2 = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s2,
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, s2,
                          reinterpret_cast<void*>(offsetof(Vertex2D, halfSize)));
    // Unbinding keeps later index buffer binds from landing in overlayVao.
    glBindVertexArray(0);

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // The default minifying filter expects mipmaps. Without this line the one-level texture would
    // be incomplete and would not sample as white.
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
    // With compare mode on, a lookup returns the result of comparing a reference depth with the
    // stored one instead of the depth itself. Linear filtering then may blend neighbouring results
    // and soften the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    GLenum none = GL_NONE;
    // A framebuffer with only a depth attachment must not name a colour buffer to draw or read.
    // The plural glDrawBuffers is used because ES has no glDrawBuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk) {
        Log::Error("Renderer: the shadow map framebuffer is incomplete; shadows are off");
        glDeleteFramebuffers(1, &shadowFbo);
        // Render tests this for 0 before enabling shadows. If it were skipped, ShadowPass would
        // bind framebuffer 0 and write its depth into the window.
        shadowFbo = 0;
    }

    glGenTextures(1, &boneTexture);
    glBindTexture(GL_TEXTURE_2D, boneTexture);
    // Nearest filtering is needed twice over: matrices must be read exactly, not mixed with their
    // neighbours, and ES 3.0 does not filter 32-bit float textures. Storage comes later, when
    // UploadBones knows how many rows are needed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    boneTextureRows = 0;

    // GL keeps an error flag until it is read, so one check here covers the whole setup above. It
    // also picks up an error that was pending before Init.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("Renderer: GL error " + std::to_string(err) + " while setting up");
        return false;
    }
    return true;
}

// A vertex array with its two buffers filled and left bound, for the caller to describe the layout.
template <class Vertex>
GpuMesh CreateBoundMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    // Must come before the index buffer is bound, or that binding would go to whichever vertex
    // array was current and this one would have no indices.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(indices.size());
    return g;
}

// Instance attributes come from the per-instance buffer, one step per instance.
void EnableInstanceDivisors(GLuint first, GLuint last) {
    // Both ends are included. The divisor and the enabled flag live in the bound vertex array, so
    // they are set once per mesh, while SetInstanceAttributes supplies the pointers for each
    // batch.
    for (GLuint loc = first; loc <= last; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
}

// Returns the GPU copy of a mesh and creates it at its first draw. A known address returns at once
// without comparing contents, so vertices changed afterwards do not reach the GPU. Creating one
// leaves no vertex array bound, hence DrawBatch binds after calling this.
GpuMesh& GLBackend::Impl::Upload(const MeshData& data) {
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
    // Locations 4 to 7 are the model matrix's columns, 8 the tint and 9 the uv transform. They
    // must agree with SetInstanceAttributes.
    EnableInstanceDivisors(4, 9);
    glBindVertexArray(0);
    return meshes.emplace(&data, g).first->second;
}

// The skinned counterpart, sharing the same map. Vertices hold an offset from the tube's centre
// line and a frame number instead of a position, which ties them to the frames CollectBones packs.
GpuMesh& GLBackend::Impl::Upload(const SkinnedMeshData& data) {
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
    // Tint, uv transform and first bone frame. Location 3 is taken by the per-vertex frame number
    // and 4 to 7 stay unused here.
    EnableInstanceDivisors(8, 10);
    glBindVertexArray(0);
    return meshes.emplace(&data, g).first->second;
}

// Makes a mipmapped texture and leaves it bound on the active unit, which TextureFor relies on to
// add anisotropy. Rows of RGBA bytes are multiples of four, so the default unpack alignment fits
// whatever the width.
GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool repeat) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return tex;
}

// Loads an image from the textures folder once per name and flip setting. Whatever goes wrong, the
// answer is the white texture, and that is cached too, so a missing file is logged once and not
// read again in each frame.
GLuint GLBackend::Impl::FileTexture(const std::string& file, bool flip) {
    // The two orientations are different textures, so "a.png" and "a.png|f" are separate entries.
    std::string key = file + (flip ? "|f" : "");
    auto it = fileTextures.find(key);
    if (it != fileTextures.end())
        return it->second;
    GLuint tex = white;
    // An empty name, a leading slash or two dots in a row anywhere are refused before a path is
    // built. The test is on the text alone, so "a..b.png" is refused as well.
    if (file.find("..") != std::string::npos || file.empty() || file[0] == '/') {
        Log::Error("Renderer: texture name \"" + file + "\" leaves the textures folder");
    } else {
        std::string path = Application::GetContentPath() + "/Resources/Textures/" + file;
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        std::string error;
        if (LoadImageRGBA(path, flip, pixels, w, h, error)) {
            tex = MakeTexture(w, h, pixels.data(), true);
        } else {
            Log::Error("Renderer: cannot load texture " + path + ": " + error);
        }
    }
    fileTextures[key] = tex;
    return tex;
}

// Finds the texture for a material: its image file if it names one, otherwise its generated
// pattern, otherwise white. Results are cached by material name for the library's current version,
// so an edit shows up only once that version changes.
GLuint GLBackend::Impl::TextureFor(const Material& m) {
    if (materialVersion != MaterialLibrary::GetVersion()) {
        for (auto& [name, tex] : materialTextures) {
            if (tex != white)
                glDeleteTextures(1, &tex);
        }
        materialTextures.clear();
        materialVersion = MaterialLibrary::GetVersion();
    }
    auto it = materialTextures.find(m.name);
    if (it != materialTextures.end())
        return it->second;
    GLuint tex = white;
    if (!m.texture.empty()) {
        // Owned by the file cache; mesh UVs have v = 0 at the bottom, so rows are flipped.
        tex = FileTexture(m.texture, true);
        materialTextures[m.name] = tex;
        return tex;
    }
    if (!m.pattern.empty()) {
        constexpr int kSize = 128;
        auto px = PatternPixels(m, kSize);
        tex = MakeTexture(kSize, kSize, px.data(), true);
        glBindTexture(GL_TEXTURE_2D, tex);
        // Anisotropic filtering is an extension at these GL versions, and setting the parameter
        // without it would raise a GL error. It keeps patterns sharp on surfaces seen at a shallow
        // angle.
        if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8.0f);
        }
    }
    // White is stored as well, so a plain material costs one lookup from then on.
    materialTextures[m.name] = tex;
    return tex;
}

// Maps a renderer id to its GL name. An unknown or destroyed id gives white, so drawing goes on
// with a plain surface.
GLuint GLBackend::Impl::RendererTexture(uint32_t id) const {
    auto it = textures.find(id);
    return it != textures.end() ? it->second : white;
}

// Gathers the active tubes, blends their bone matrices into frames and measures a bounding sphere
// for each. It runs once per frame, before UploadBones, and the shadow pass and all cameras then
// share the result, so no culling by camera happens here.
void GLBackend::Impl::CollectBones() {
    boneData.clear();
    skins.clear();
    for (SkinnedMeshRenderer* r : RenderRegistry<SkinnedMeshRenderer>::Items()) {
        if (!r->IsActiveAndEnabled())
            continue;
        const auto& bones = r->GetBones();
        // A tube needs at least two bones to span a length. Skipped renderers get no SkinEntry and
        // therefore do not appear in any pass.
        if (bones.size() < 2)
            continue;
        const auto& mesh = r->GetMesh();
        const auto& shadowMesh = r->GetShadowMesh();
        boneMatrices.clear();
        // Starting inverted makes the first bone set both corners of the box.
        Vector3 lo(1e30f), hi(-1e30f);
        float scale = 0.0f;
        for (Transform* bone : bones) {
            const Matrix4x4& m = bone->GetLocalToWorldMatrix();
            boneMatrices.push_back(m);
            Vector3 p(m[3]);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            // Largest stretch of the bones' x and y axes, used below to turn the tube's radius
            // into world units. The z axis is left out of it.
            scale = std::max({scale, glm::length(Vector3(m[0])), glm::length(Vector3(m[1]))});
        }
        // Blending the matrices equals blending the skinned points (the blend is linear), and
        // doing it once a ring here halves the texture reads of every vertex.
        auto pushFrames = [&](const SkinnedMeshData& data) {
            // Three texels make a frame, so the size divided by three is the index of the next
            // free frame. The caller stores it as the tube's starting point.
            int first = static_cast<int>(boneData.size() / 3);
            int last = static_cast<int>(boneMatrices.size()) - 1;
            for (float b : data.frameBones) {
                // A frame position of 2.25 gives k = 2 and f = 0.25, so the matrix is three
                // quarters of bone 2 and one quarter of bone 3. Beyond the last bone, k and k1 are
                // equal and f is clamped, so the end bone is used as it is.
                int k = std::clamp(static_cast<int>(std::floor(b)), 0, last);
                int k1 = std::min(k + 1, last);
                float f = std::clamp(b - static_cast<float>(k), 0.0f, 1.0f);
                Matrix4x4 m = boneMatrices[static_cast<size_t>(k)] * (1.0f - f) +
                              boneMatrices[static_cast<size_t>(k1)] * f;
                // Stores the matrix by rows. The bottom row of a transform is 0, 0, 0, 1 and the
                // blend leaves it so, hence three texels are enough.
                for (int row = 0; row < 3; ++row)
                    boneData.emplace_back(m[0][row], m[1][row], m[2][row], m[3][row]);
            }
            return first;
        };
        int firstFrame = pushFrames(*mesh);
        // A tube whose shadow mesh is the same object reuses its frames; a different mesh has its
        // own list of frame positions and needs its own block.
        int firstShadowFrame = shadowMesh == mesh ? firstFrame : pushFrames(*shadowMesh);
        // Suckers bulge a little beyond the start radius.
        float thickness =
            std::max(r->GetTubeParams().radiusStart, r->GetTubeParams().radiusEnd) * 1.5f * scale;
        // The sphere covers the box around the bones plus the widened radius, so culling does not
        // cut off a visible bulge. Dividing by 1.5 recovers the plain tube radius for the screen
        // size test: a radius of 0.2 at scale 1 pads by 0.3 and stores 0.2.
        skins.push_back({r, mesh.get(), shadowMesh.get(), firstFrame, firstShadowFrame, (lo + hi) * 0.5f,
                         glm::length(hi - lo) * 0.5f + thickness, thickness / 1.5f});
    }
}

// Copies this frame's bone data to the texture on unit 2, where it stays for all passes because
// the drawing code binds other textures on units 0 and 1. With no tubes there is nothing to read,
// so it returns early.
void GLBackend::Impl::UploadBones() {
    if (boneData.empty())
        return;
    int texels = static_cast<int>(boneData.size());
    // Rounds up to whole rows: 2500 texels need 3. Since 1024 is not a multiple of three, a frame
    // can straddle rows; frame 341 starts at texel 1023, the last of its row. Each texel's
    // position has to be worked out separately.
    int rows = (texels + kBoneTextureWidth - 1) / kBoneTextureWidth;
    // The upload below reads full rows, so the last one is padded. Without it, GL would read past
    // the end of the vector.
    boneData.resize(static_cast<size_t>(rows) * kBoneTextureWidth, Vector4(0.0f));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, boneTexture);
    if (rows > boneTextureRows) {
        int alloc = 1;
        // Doubling means a slowly growing scene reallocates rarely. Three rows allocate four, and
        // a fourth row later needs no new storage.
        while (alloc < rows)
            alloc *= 2;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBoneTextureWidth, alloc, 0, GL_RGBA, GL_FLOAT, nullptr);
        boneTextureRows = alloc;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBoneTextureWidth, rows, GL_RGBA, GL_FLOAT, boneData.data());
    // Texture creation and updates bind on whichever unit is active. Leaving unit 2 active would
    // let them replace the bone texture.
    glActiveTexture(GL_TEXTURE0);
}

Vector4 UVTransform(const Material& m, const Vector2& overrideScale, const Vector2& overrideOffset) {
    // An override of (0, 0) means none was given. If either component is set, the override
    // replaces both, so (2, 0) really gives a v scale of 0. Offsets add up instead: 0.25 in the
    // material and 0.5 in the renderer make 0.75.
    Vector2 scale = (overrideScale.x != 0.0f || overrideScale.y != 0.0f) ? overrideScale : m.textureScale;
    return {scale.x, scale.y, m.textureOffset.x + overrideOffset.x, m.textureOffset.y + overrideOffset.y};
}

// Turns the visible meshes and tubes into instance arrays and batches for one view. With
// shadowCasters set, it keeps only opaque casters and makes no transparent items. It clears the
// transparent list, so BuildQuads has to come after it.
void GLBackend::Impl::BuildBatches(const Camera* camera, const Matrix4x4& viewProj, const Vector3& cameraPos,
                                   bool shadowCasters) {
    meshInstances.clear();
    skinInstances.clear();
    opaque.clear();
    transparent.clear();
    // Without a camera the mask has all bits set, so no layer is left out.
    int mask = camera ? camera->GetCullingMask() : -1;
    auto planes = FrustumPlanes(viewProj);
    Vector3 forward = camera ? camera->GetTransform().GetForward() : Vector3(0, 0, 1);
    // Pixels covered by one world unit at distance one (perspective cameras only).
    float pixelsPerUnitAtOne = 0.0f;
    if (camera && !camera->GetOrthographic()) {
        // Half the viewport's height divided by the tangent of half the field of view. For 1080
        // pixels and 60 degrees it is about 935. Orthographic views keep 0, which switches off the
        // coarse choice below.
        pixelsPerUnitAtOne = camera->GetPixelRect().w * 0.5f /
                             std::tan(std::clamp(camera->GetFieldOfView(), 1.0f, 179.0f) * kDeg2Rad * 0.5f);
    }

    // Opaque instances grouped by (mesh, material, receive): collect, then lay out contiguously.
    struct Key {
        const void* mesh;
        const Material* material;
        bool receive;
        bool operator<(const Key& o) const {
            // Ordering by address has no meaning on screen. It only brings equal keys together so
            // that they become one instanced draw.
            return std::tie(mesh, material, receive) < std::tie(o.mesh, o.material, o.receive);
        }
    };
    std::map<Key, std::vector<MeshInstance>> groups;
    for (MeshRenderer* r : RenderRegistry<MeshRenderer>::Items()) {
        if (!r->IsActiveAndEnabled())
            continue;
        // The mask has one bit per layer: layer 3 is drawn when bit 3, value 8, is set.
        if (((mask >> r->GetGameObject().GetLayer()) & 1) == 0)
            continue;
        if (shadowCasters && !r->GetCastShadows())
            continue;
        Vector3 drawScale;
        const auto& data = r->GetDrawMesh(drawScale);
        if (data->indices.empty())
            continue;
        const Material& material = MaterialLibrary::Get(r->GetMaterial());
        if (shadowCasters && material.transparent)
            continue;
        Matrix4x4 model = r->GetTransform().GetLocalToWorldMatrix();
        // Multiplied on the right, so the mesh is sized in its own space before the object's
        // transform applies. It has to happen before the bounds are transformed, or culling would
        // use the wrong size.
        if (drawScale != Vector3(1.0f))
            model = model * glm::scale(Matrix4x4(1.0f), drawScale);
        RenderBounds world = TransformBounds(data->bounds, model);
        // Shadow casters are culled against the light's box: nothing outside it reaches the map.
        if (!SphereVisible(planes, world.center, glm::length(world.extents)))
            continue;
        const Color& c = r->GetColor();
        MeshInstance inst{model, Vector4(c.r, c.g, c.b, c.a),
                          UVTransform(material, r->GetTextureScale(), r->GetTextureOffset())};
        // Transparent objects keep a batch of their own with a single instance, because grouping
        // them by material here would lose the depth order. SortTransparent later joins those that
        // end up next to each other.
        if (material.transparent && !shadowCasters) {
            TransparentItem item{ItemKind::Mesh};
            item.depth = glm::dot(world.center - cameraPos, forward);
            item.batch = {false, data.get(), &material, r->GetReceiveShadows(), meshInstances.size(), 1};
            meshInstances.push_back(inst);
            transparent.push_back(item);
            continue;
        }
        groups[{data.get(), &material, r->GetReceiveShadows()}].push_back(inst);
    }
    for (auto& [key, list] : groups) {
        // The starting index is taken before the instances are appended. Transparent instances may
        // already fill the front of the array, so the first opaque batch does not necessarily
        // start at 0.
        opaque.push_back({false, key.mesh, key.material, key.receive, meshInstances.size(), list.size()});
        meshInstances.insert(meshInstances.end(), list.begin(), list.end());
    }

    std::map<Key, std::vector<SkinInstance>> skinGroups;
    for (const SkinEntry& s : skins) {
        SkinnedMeshRenderer* r = s.renderer;
        // CollectBones has already dropped inactive renderers, so only the tests that differ
        // between views are left.
        if (((mask >> r->GetGameObject().GetLayer()) & 1) == 0)
            continue;
        if (shadowCasters && !r->GetCastShadows())
            continue;
        if (!SphereVisible(planes, s.center, s.radius))
            continue;
        const Material& material = MaterialLibrary::Get(r->GetMaterial());
        if (shadowCasters && material.transparent)
            continue;
        const Color& c = r->GetColor();
        SkinInstance inst{Vector4(c.r, c.g, c.b, c.a),
                          UVTransform(material, r->GetTextureScale(), Vector2(0.0f)),
                          Vector4(static_cast<float>(s.firstFrame), 0, 0, 0)};
        if (material.transparent && !shadowCasters) {
            TransparentItem item{ItemKind::Skinned};
            item.depth = glm::dot(s.center - cameraPos, forward);
            // A transparent tube keeps the full mesh at any distance, matching the firstFrame
            // already put in its instance.
            item.batch = {true, s.mesh, &material, true, skinInstances.size(), 1};
            skinInstances.push_back(inst);
            transparent.push_back(item);
            continue;
        }
        // Tubes only a few pixels thick on screen get the coarse shadow tube: same outline, a
        // quarter of the triangles.
        const SkinnedMeshData* drawn = s.mesh;
        // Compares radius in pixels with the limit, multiplied out to avoid dividing by depth. At
        // 935 pixels per unit, a radius of 0.05 gives 46.8. At depth 10 the limit is 60, so the
        // coarse tube is used; at depth 5 it is 30 and the full one stays. The floor of 0.01
        // covers tubes level with or behind the camera.
        if (shadowCasters ||
            (pixelsPerUnitAtOne > 0.0f &&
             s.thickness * pixelsPerUnitAtOne <
                 kCoarseTubePixels * std::max(0.01f, glm::dot(s.center - cameraPos, forward))))
            drawn = s.shadowMesh;
        // Frame numbers in the vertices are relative to their own mesh's block, so changing the
        // mesh means changing the start as well.
        if (drawn != s.mesh)
            inst.bones.x = static_cast<float>(s.firstShadowFrame);
        skinGroups[{drawn, &material, true}].push_back(inst);
    }
    for (auto& [key, list] : skinGroups) {
        opaque.push_back({true, key.mesh, key.material, key.receive, skinInstances.size(), list.size()});
        skinInstances.insert(skinInstances.end(), list.begin(), list.end());
    }
}

// Adds sprites, particle effects and text to the transparent list as world-space quads. These are
// not tested against the frustum, only against activity and layer.
void GLBackend::Impl::BuildQuads(const Camera& camera, const Matrix4x4& view) {
    quadVertices.clear();
    int mask = camera.GetCullingMask();
    const Transform& ct = camera.GetTransform();
    Vector3 camRight = ct.GetRight(), camUp = ct.GetUp(), camPos = ct.GetPosition(), camFwd = ct.GetForward();
    auto depthOf = [&](const Vector3& p) { return glm::dot(p - camPos, camFwd); };
    // Takes half extents, so right and up reach from the centre to the edges.
    auto quad = [&](const Vector3& center, const Vector3& right, const Vector3& up, Vector4 uv,
                    const Color& color) {
        // uv: u0, v0 at the bottom-left corner, u1, v1 at the top-right.
        QuadVertex bl{center - right - up, {uv.x, uv.y}, color};
        QuadVertex br{center + right - up, {uv.z, uv.y}, color};
        QuadVertex tr{center + right + up, {uv.z, uv.w}, color};
        QuadVertex tl{center - right + up, {uv.x, uv.w}, color};
        // Two triangles sharing the diagonal from bottom left to top right, six vertices without
        // an index buffer. Culling is off when quads are drawn, so mirrored axes do not make them
        // vanish.
        quadVertices.insert(quadVertices.end(), {bl, br, tr, bl, tr, tl});
    };
    (void)view;

    for (SpriteRenderer* s : RenderRegistry<SpriteRenderer>::Items()) {
        if (!s->IsActiveAndEnabled() || ((mask >> s->GetGameObject().GetLayer()) & 1) == 0)
            continue;
        const Transform& t = s->GetTransform();
        Vector3 scale = t.GetLossyScale();
        Vector2 half = s->GetSize() * 0.5f;
        // A billboard takes the camera's axes and only the object's scale; otherwise
        // TransformVector brings in the object's own rotation as well.
        Vector3 right = s->GetBillboard() ? camRight * half.x * scale.x : t.TransformVector({half.x, 0, 0});
        Vector3 up = s->GetBillboard() ? camUp * half.y * scale.y : t.TransformVector({0, half.y, 0});
        GLuint tex = white;
        Vector4 uv(0, 0, 1, 1);
        // A texture id wins over a file name. The two need opposite v directions, because image
        // files are flipped when loaded.
        if (s->GetTextureId() != 0) {
            tex = RendererTexture(s->GetTextureId());
            uv = {0, 1, 1, 0};  // renderer textures keep their first row at v = 0
        } else if (!s->GetTexture().empty()) {
            tex = FileTexture(s->GetTexture(), true);
        }
        TransparentItem item{ItemKind::Quads};
        item.depth = depthOf(t.GetPosition());
        item.texture = tex;
        item.additive = s->GetAdditive();
        // Noted before the quad is added, so the item covers exactly the six vertices that follow.
        item.firstVertex = quadVertices.size();
        quad(t.GetPosition(), right, up, uv, s->GetColor());
        item.vertexCount = 6;
        transparent.push_back(item);
    }

    for (ParticleEffect* e : RenderRegistry<ParticleEffect>::Items()) {
        if (!e->IsActiveAndEnabled() || e->GetParticles().empty())
            continue;
        if (((mask >> e->GetGameObject().GetLayer()) & 1) == 0)
            continue;
        // The whole effect is one item sorted by the position of its object. Particles inside it
        // keep the order of their list.
        TransparentItem item{ItemKind::Quads};
        item.depth = depthOf(e->GetTransform().GetPosition());
        item.texture = white;
        item.round = true;
        item.additive = e->GetAdditive();
        item.firstVertex = quadVertices.size();
        for (const Particle& p : e->GetParticles()) {
            float size = e->GetSizeAt(p) * 0.5f;
            quad(p.position, camRight * size, camUp * size, {0, 0, 1, 1}, e->GetColorAt(p.age / p.lifetime));
        }
        item.vertexCount = quadVertices.size() - item.firstVertex;
        transparent.push_back(item);
    }

    std::shared_ptr<Font> font;
    TextureSink sink{
        [](int w, int h, const void* px) { return Renderer::CreateTexture(w, h, TextureFormat::RGBA8, px); },
        [](uint32_t id, int x, int y, int w, int h, const void* px) {
            Renderer::UpdateTexture(id, x, y, w, h, px);
        }};
    for (TextMesh* tm : RenderRegistry<TextMesh>::Items()) {
        if (!tm->IsActiveAndEnabled() || tm->GetText().empty())
            continue;
        if (((mask >> tm->GetGameObject().GetLayer()) & 1) == 0)
            continue;
        const TextLayoutResult& layout = tm->GetLayout();
        if (layout.quads.empty())
            continue;
        // The font is fetched only when some text has quads to draw, then reused for the other
        // texts. Without a font no text can be drawn, so the loop stops altogether.
        if (!font)
            font = Fonts::GetDefault();
        if (!font)
            break;
        const Transform& t = tm->GetTransform();
        Vector3 origin = t.GetPosition();
        Vector3 ax, ay;
        // The axes are the world vectors for one layout unit across and up, so glyph positions can
        // be multiplied in directly.
        if (tm->GetBillboard()) {
            Vector3 s = t.GetLossyScale();
            ax = camRight * s.x;
            ay = camUp * s.y;
        } else {
            ax = t.TransformVector({1, 0, 0});
            ay = t.TransformVector({0, 1, 0});
        }
        const Color& tint = tm->GetColor();
        int page = -1;
        TransparentItem item{ItemKind::Quads};
        // Closes the current run of glyphs. With page still -1 there is no run yet, so the first
        // call does nothing.
        auto flush = [&]() {
            if (page >= 0 && quadVertices.size() > item.firstVertex) {
                item.vertexCount = quadVertices.size() - item.firstVertex;
                transparent.push_back(item);
            }
        };
        for (const GlyphQuad& g : layout.quads) {
            // A draw uses a single texture, so each change of atlas page starts a new item. Items
            // of one text share a depth, and the stable sort keeps them in glyph order.
            if (g.page != page) {
                flush();
                page = g.page;
                item = TransparentItem{ItemKind::Quads};
                item.depth = depthOf(origin);
                // SyncPage gets the sink for its texture work and returns a renderer id, which
                // still has to be mapped to a GL name.
                item.texture = RendererTexture(font->GetAtlas().SyncPage(page, sink));
                item.firstVertex = quadVertices.size();
            }
            Vector2 c = (g.min + g.max) * 0.5f;
            Vector2 h = (g.max - g.min) * 0.5f;
            // Glyphs with colours of their own are multiplied by white, so the text's colour does
            // not stain them, but they still fade with its alpha.
            Color color = g.colorGlyph ? Color(1, 1, 1, tint.a * g.color.a)
                                       : Color(tint.r * g.color.r, tint.g * g.color.g, tint.b * g.color.b,
                                               tint.a * g.color.a);
            // Atlas v0 is the glyph's top row.
            quad(origin + ax * c.x + ay * c.y, ax * h.x, ay * h.y, {g.uv.x, g.uv.w, g.uv.z, g.uv.y}, color);
        }
        // The last page has no following glyph to close it.
        flush();
    }
}

// Back to front, then neighbours that share every state are merged into one draw: their
// instances and vertices are copied into sorted order so each run is contiguous.
void GLBackend::Impl::SortTransparent() {
    // Leaving early also keeps quadVertices as it is, which is empty in this case because each
    // quad belongs to an item.
    if (transparent.empty())
        return;
    // Stable, so items at equal depth keep the order they were added in and do not flicker from
    // frame to frame.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
    // Only items that need the same GL state may be joined. Comparing just with the last merged
    // item keeps the depth order: for A, B, A there are three draws.
    auto sameState = [](const TransparentItem& a, const TransparentItem& b) {
        if (a.kind != b.kind)
            return false;
        if (a.kind == ItemKind::Quads)
            return a.texture == b.texture && a.additive == b.additive && a.round == b.round;
        return a.batch.mesh == b.batch.mesh && a.batch.material == b.batch.material &&
               a.batch.receiveShadows == b.batch.receiveShadows;
    };
    std::vector<TransparentItem> merged;
    std::vector<QuadVertex> sortedQuads;
    sortedQuads.reserve(quadVertices.size());
    for (const TransparentItem& item : transparent) {
        bool join = !merged.empty() && sameState(merged.back(), item);
        if (item.kind == ItemKind::Quads) {
            if (!join) {
                merged.push_back(item);
                // The range now refers to the sorted copy. Two neighbouring sprites of six
                // vertices with equal state become one range of twelve.
                merged.back().firstVertex = sortedQuads.size();
                merged.back().vertexCount = 0;
            }
            sortedQuads.insert(
                sortedQuads.end(), quadVertices.begin() + static_cast<std::ptrdiff_t>(item.firstVertex),
                quadVertices.begin() + static_cast<std::ptrdiff_t>(item.firstVertex + item.vertexCount));
            merged.back().vertexCount += item.vertexCount;
        } else if (item.kind == ItemKind::Mesh) {
            if (!join) {
                merged.push_back(item);
                merged.back().batch.first = meshInstances.size();
                merged.back().batch.count = 0;
            }
            // Appended behind the existing instances instead of reordering them, because the
            // opaque batches still point at their places further up. A run gets consecutive copies
            // since nothing else is appended while it lasts.
            meshInstances.push_back(meshInstances[item.batch.first]);
            ++merged.back().batch.count;
        } else {
            if (!join) {
                merged.push_back(item);
                merged.back().batch.first = skinInstances.size();
                merged.back().batch.count = 0;
            }
            skinInstances.push_back(skinInstances[item.batch.first]);
            ++merged.back().batch.count;
        }
    }
    transparent.swap(merged);
    // The item ranges now count in the sorted vertices, so both swaps belong together.
    quadVertices.swap(sortedQuads);
}

// Sends the instance arrays of the current pass. The shadow pass and each camera call it again
// with fresh storage, and GL keeps the old contents alive for draws already issued.
// SortTransparent must have run, since it appends instances.
void GLBackend::Impl::UploadInstances() {
    if (!meshInstances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshInstances.size() * sizeof(MeshInstance)),
                     meshInstances.data(), GL_STREAM_DRAW);
    }
    if (!skinInstances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, skinInstanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skinInstances.size() * sizeof(SkinInstance)),
                     skinInstances.data(), GL_STREAM_DRAW);
    }
}

// Points the bound vertex array at the batch's first instance. Instanced draws in GL 3.3 start at
// instance 0, so the start is built into the pointers: first = 3 for meshes moves them 288 bytes.
// This is why it runs for each batch, even when the mesh stays the same.
void GLBackend::Impl::SetInstanceAttributes(bool skinnedBatch, size_t first) {
    if (skinnedBatch) {
        glBindBuffer(GL_ARRAY_BUFFER, skinInstanceBuffer);
        const GLsizei s = sizeof(SkinInstance);
        size_t base = first * sizeof(SkinInstance);
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(base + offsetof(SkinInstance, tint)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(base + offsetof(SkinInstance, uv)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(base + offsetof(SkinInstance, bones)));
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei s = sizeof(MeshInstance);
        size_t base = first * sizeof(MeshInstance);
        for (GLuint col = 0; col < 4; ++col) {
            // A matrix attribute takes four consecutive locations, one per column.
            glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, s,
                                  reinterpret_cast<void*>(base + col * sizeof(Vector4)));
        }
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, tint)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, uv)));
    }
}

// Sets what differs from batch to batch. The program p must already be in use, since glUniform
// calls go to the current program, whichever one p is.
void GLBackend::Impl::SetMaterial(Program& p, const Batch& b) {
    const Material& m = *b.material;
    glUniform4f(p.U("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(p.U("uEmission"), m.emission.r, m.emission.g, m.emission.b);
    glUniform1f(p.U("uUnlit"), m.unlit ? 1.0f : 0.0f);
    glUniform1f(p.U("uSpecular"), m.specular);
    glUniform1f(p.U("uReceiveShadows"), b.receiveShadows && shadows ? 1.0f : 0.0f);
    // TextureFor may create and bind a texture, so unit 0 has to be active first or the shadow map
    // or bones could be replaced.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m));
    // Set in both directions, because a previous batch or quad may have left culling either way.
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

// Issues one instanced draw and adds to the frame's counters. The caller must have the matching
// program in use and the instances uploaded. With depthOnly no material is applied, so the
// caller's culling state holds for the whole shadow pass.
void GLBackend::Impl::DrawBatch(const Batch& b, bool depthOnly) {
    GpuMesh& g = b.skinned ? Upload(*static_cast<const SkinnedMeshData*>(b.mesh))
                           : Upload(*static_cast<const MeshData*>(b.mesh));
    Program& p = b.skinned ? (depthOnly ? skinnedDepth : skinned) : (depthOnly ? meshDepth : mesh);
    if (!depthOnly)
        SetMaterial(p, b);
    glBindVertexArray(g.vao);
    SetInstanceAttributes(b.skinned, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.count));
    triangles += static_cast<int64_t>(g.indexCount / 3) * static_cast<int64_t>(b.count);
    ++drawCalls;
}

// Makes p current and sets what stays the same for one camera. Uniform values belong to their
// program, so this is needed once for each program used in a camera pass.
void GLBackend::Impl::SetFrameUniforms(Program& p, const Matrix4x4& viewProj, const Vector3& cameraPos,
                                       const Camera& camera) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3f(p.U("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(p.U("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(p.U("uAmbient"), ambient.r, ambient.g, ambient.b);
    glUniform3f(p.U("uCameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
    // Zero strength switches shadows off while the shader still has a valid map to sample.
    glUniform1f(p.U("uShadowStrength"), shadows ? shadowStrength : 0.0f);
    glUniform2f(p.U("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
    const Color& bg = camera.GetBackgroundColor();
    // Fog takes the background's colour, so distant things fade into it; the fourth component
    // carries the density, where 0 or less means no fog.
    glUniform4f(p.U("uFog"), bg.r, bg.g, bg.b, std::max(0.0f, camera.GetFogDensity()));
    glUniform1i(p.U("uTexture"), 0);
    // Samplers of different types may not share a unit in one draw, and all start at 0, so each
    // one gets its own.
    glUniform1i(p.U("uShadowMap"), 1);
    glUniform1i(p.U("uBones"), 2);
}

// Draws the depth map from the light's side over a square around the given camera's view. It
// leaves the scratch lists full of casters, which the next BuildBatches call clears.
void GLBackend::Impl::ShadowPass(const Camera& camera) {
    Light* light = Light::GetMain();
    float distance = light ? std::max(1.0f, light->GetShadowDistance()) : 30.0f;
    const Transform& ct = camera.GetTransform();
    // Centre the shadowed square a little ahead of the camera, where the action is.
    Vector3 focus = ct.GetPosition() + ct.GetForward() * (distance * 0.45f);
    // A light shining almost straight down is parallel to the usual up vector, and the look-at
    // matrix would break down, so z takes over.
    Vector3 up = std::abs(lightDir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    float half = distance * 0.5f;
    // Twice the distance back towards the light, with a far plane at four times, puts the focus
    // near the middle of the depth range. Casters well above the visible area still fall inside.
    Vector3 eye = focus - lightDir * (distance * 2.0f);
    Matrix4x4 view = glm::lookAtLH(eye, focus, up);
    // Snap the focus to whole shadow texels so edges do not crawl as the camera moves.
    float texel = (2.0f * half) / kShadowMapSize;
    // Where the world's origin lands in light space. Shifting the view so that this lands on a
    // whole texel pins the texel grid to the world. At 30 units a texel is about 0.0293, so an
    // origin at 0.04 is moved to 0.0293.
    Vector4 origin = view * Vector4(0, 0, 0, 1);
    Matrix4x4 snap =
        glm::translate(Matrix4x4(1.0f), Vector3(std::round(origin.x / texel) * texel - origin.x,
                                                std::round(origin.y / texel) * texel - origin.y, 0.0f));
    Matrix4x4 proj = glm::orthoLH_NO(-half, half, -half, half, 0.1f, distance * 4.0f);
    // Read right to left: into light space, then the snap in world-sized units, then the
    // projection.
    lightViewProj = proj * snap * view;

    {
        PrepareTimer timer(prepareMs);
        BuildBatches(nullptr, lightViewProj, eye, true);
    }
    UploadInstances();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // Clearing depth obeys the depth mask, so it must be on for the map to be emptied.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces are culled here too: the tubes and boxes are closed, and culled triangles are
    // cheap for software rasterisers that set up every triangle on the calling thread.
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so a lit surface does not shadow itself
    // through rounding.
    glPolygonOffset(1.5f, 3.0f);
    // One pass over the batches for each program saves switching back and forth between them.
    for (Program* p : {&meshDepth, &skinnedDepth}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->U("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform1i(p->U("uBones"), 2);
        for (const Batch& b : opaque) {
            if (b.skinned == (p == &skinnedDepth))
                DrawBatch(b, true);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Makes the framebuffer for a texture current, creating it with its own depth buffer at first use.
// False means there is nothing to draw into and the caller must skip the camera, as another
// framebuffer may still be bound.
bool GLBackend::Impl::BindTarget(uint32_t texture) {
    if (auto it = targets.find(texture); it != targets.end()) {
        if (it->second.complete)
            glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
        return it->second.complete;
    }
    // An id without a texture yet is not remembered, so the next frame tries again.
    auto tex = textures.find(texture);
    if (tex == textures.end())
        return false;
    Target t;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->second, 0);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // The depth buffer has the fixed render texture size, the same one Render reports as the
    // target size.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, RenderTexture::kSize, RenderTexture::kSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    targets[texture] = t;
    if (!t.complete) {
        Log::Error("Renderer: a render texture's framebuffer is incomplete; its cameras draw nothing");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return t.complete;
}

// Does nothing for a texture that was never drawn into, so DestroyTexture can call it for each
// one.
void GLBackend::Impl::DeleteTarget(uint32_t texture) {
    auto it = targets.find(texture);
    if (it == targets.end())
        return;
    glDeleteFramebuffers(1, &it->second.fbo);
    glDeleteRenderbuffers(1, &it->second.depth);
    targets.erase(it);
}

// Draws one camera's view into the framebuffer the caller has bound. CurrentTargetSize must
// already describe that framebuffer, because the camera measures itself against it.
void GLBackend::Impl::DrawCamera(Camera& camera, bool toTexture) {
    Vector4 r = camera.GetPixelRect();
    GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    GLsizei w = static_cast<GLsizei>(std::lround(r.z)), h = static_cast<GLsizei>(std::lround(r.w));
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor box. Without it, a camera covering part
    // of the screen would wipe the others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // Needed for the depth clear to have an effect.
    glDepthMask(GL_TRUE);
    const Color& bg = camera.GetBackgroundColor();
    if (camera.GetClearFlags() == CameraClearFlags::SolidColor) {
        // A texture keeps the background's alpha, so a preview can sit on a panel unboxed.
        glClearColor(bg.r, bg.g, bg.b, toTexture ? bg.a : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.GetClearFlags() == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    Matrix4x4 view = camera.GetViewMatrix();
    Matrix4x4 viewProj = camera.GetProjectionMatrix() * view;
    Vector3 cameraPos = camera.GetTransform().GetPosition();
    {
        PrepareTimer timer(prepareMs);
        // The order matters: batches reset the transparent list, quads add to it, and sorting
        // rewrites both vertices and instances, which is what gets uploaded afterwards.
        BuildBatches(&camera, viewProj, cameraPos, false);
        BuildQuads(camera, view);
        SortTransparent();
    }
    UploadInstances();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    // Bound even with shadows off, because the shaders' shadow sampler points at unit 1 either
    // way.
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE0);

    // Opaque things come first and write depth, so the transparent ones behind them are hidden by
    // the depth test. Going through the list twice needs one program change instead of many.
    SetFrameUniforms(mesh, viewProj, cameraPos, camera);
    for (const Batch& b : opaque) {
        if (!b.skinned)
            DrawBatch(b, false);
    }
    SetFrameUniforms(skinned, viewProj, cameraPos, camera);
    for (const Batch& b : opaque) {
        if (b.skinned)
            DrawBatch(b, false);
    }

    if (transparent.empty())
        return;
    if (!quadVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices.size() * sizeof(QuadVertex)),
                     quadVertices.data(), GL_STREAM_DRAW);
    }
    glEnable(GL_BLEND);
    // Transparent surfaces test depth but do not write it, or a near one could hide parts of those
    // drawn after it.
    glDepthMask(GL_FALSE);
    Program* current = nullptr;
    // Switches programs only when the kind of item changes. Per-camera uniforms are set again at
    // each switch, which is why items of one kind in a row are cheaper.
    auto use = [&](Program& p) {
        if (current == &p)
            return;
        current = &p;
        if (&p == &quad) {
            glUseProgram(quad.id);
            glUniformMatrix4fv(quad.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform1i(quad.U("uTexture"), 0);
        } else {
            SetFrameUniforms(p, viewProj, cameraPos, camera);
        }
    };
    for (const TransparentItem& item : transparent) {
        if (item.kind == ItemKind::Quads) {
            use(quad);
            if (item.additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Flat quads are meant to be seen from both sides. The next mesh batch sets culling
            // again through SetMaterial.
            glDisable(GL_CULL_FACE);
            glUniform1f(quad.U("uRound"), item.round ? 1.0f : 0.0f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, item.texture);
            glBindVertexArray(quadVao);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.firstVertex),
                         static_cast<GLsizei>(item.vertexCount));
            ++drawCalls;
            triangles += static_cast<int64_t>(item.vertexCount / 3);
        } else {
            use(item.kind == ItemKind::Skinned ? skinned : mesh);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DrawBatch(item.batch, false);
        }
    }
    // Put back for the next camera, whose opaque objects must write depth without blending.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Runs the 2D callbacks over the finished picture in the order given, each with an emptied list
// that is drawn before the next one runs. Later overlays therefore cover earlier ones.
void GLBackend::Impl::DrawOverlays(int width, int height,
                                   const std::vector<std::function<void(DrawList2D&)>>& overlays) {
    if (overlays.empty())
        return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay.id);
    glUniform2f(overlay.U("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(overlay.U("uTexture"), 0);
    glBindVertexArray(overlayVao);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& pass : overlays) {
        overlayList.Clear();
        pass(overlayList);
        // A callback that added nothing costs no upload and no draw.
        if (overlayList.commands.empty() || overlayList.vertices.empty())
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayList.vertices.size() * sizeof(Vertex2D)),
                     overlayList.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(overlayList.indices.size() * sizeof(uint32_t)),
                     overlayList.indices.data(), GL_STREAM_DRAW);
        const auto& cmds = overlayList.commands;
        size_t indexCount = overlayList.indices.size();
        for (size_t i = 0; i < cmds.size();) {
            // Merge neighbours that share every state and continue each other's indices.
            DrawCommand2D c = cmds[i];
            size_t j = i + 1;
            // The index ranges must touch for one draw to cover both: a command at 0 with 6
            // indices and one at 6 with 12 become a draw of 18. Clip rectangles count only when
            // clipping is on.
            while (j < cmds.size() && cmds[j].texture == c.texture &&
                   cmds[j].alphaTexture == c.alphaTexture && cmds[j].clip == c.clip &&
                   (!c.clip || cmds[j].clipRect == c.clipRect) &&
                   cmds[j].firstIndex == c.firstIndex + c.indexCount) {
                c.indexCount += cmds[j].indexCount;
                ++j;
            }
            // Moved on before the checks below, so a skipped command cannot repeat the loop
            // forever.
            i = j;
            if (c.indexCount == 0 || c.firstIndex >= indexCount)
                continue;
            // Cuts a range that runs past the uploaded indices. With 18 indices, a command
            // starting at 12 and asking for 12 draws 6.
            c.indexCount = std::min<uint32_t>(c.indexCount, static_cast<uint32_t>(indexCount - c.firstIndex));
            if (c.clip) {
                glEnable(GL_SCISSOR_TEST);
                // The rectangle goes to GL unchanged, so it has to be in framebuffer pixels
                // measured from the bottom-left corner. A negative width or height would be a GL
                // error and counts as 0, which hides the command.
                glScissor(static_cast<GLint>(std::floor(c.clipRect.x)),
                          static_cast<GLint>(std::floor(c.clipRect.y)),
                          std::max(0, static_cast<GLsizei>(std::ceil(c.clipRect.z))),
                          std::max(0, static_cast<GLsizei>(std::ceil(c.clipRect.w))));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, c.texture == 0 ? white : RendererTexture(c.texture));
            glUniform1f(overlay.U("uAlphaTexture"), c.alphaTexture ? 1.0f : 0.0f);
            // With an index buffer bound, the last argument is an offset in bytes, hence the
            // multiplication.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
            triangles += c.indexCount / 3;
            ++drawCalls;
        }
    }
    // The scissor must be off before the next frame, or its clears would touch only the last clip
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

GLBackend::GLBackend() : m(std::make_unique<Impl>()) {}
GLBackend::~GLBackend() = default;

bool GLBackend::Initialize() {
    return m->Init();
}

// Draws one complete frame and returns its counters. A screenshot is taken when the path is not
// empty. The window's framebuffer is bound again before screen cameras and overlays are drawn.
RenderStats GLBackend::Render(int width, int height,
                              const std::vector<std::function<void(DrawList2D&)>>& overlays,
                              const std::string& screenshotPath) {
    Impl& s = *m;
    s.drawCalls = 0;
    s.triangles = 0;
    s.prepareMs = 0.0;
    // A minimised window can report a size of 0; one pixel avoids divisions by zero in code that
    // uses the target's aspect.
    width = std::max(1, width);
    height = std::max(1, height);
    CurrentTargetSize() = {static_cast<float>(width), static_cast<float>(height)};

    Light* light = Light::GetMain();
    if (light) {
        s.lightDir = light->GetDirection();
        float k = light->GetIntensity();
        const Color& c = light->GetColor();
        s.lightColor = {c.r * k, c.g * k, c.b * k, 1.0f};
        s.ambient = light->GetAmbientColor();
        s.shadows = light->GetShadows() && s.shadowFbo != 0;
        s.shadowStrength = std::clamp(light->GetShadowStrength(), 0.0f, 1.0f);
    } else {
        // Without a main light the scene gets a fixed sun and ambient colour and no shadows. These
        // are set again in each frame because a light removed since the last one has left its
        // values here.
        s.lightDir = SafeNormalize(Vector3(0.3f, -1.0f, 0.45f));
        s.lightColor = {1.0f, 0.96f, 0.88f, 1.0f};
        s.ambient = {0.42f, 0.46f, 0.55f, 1.0f};
        s.shadows = false;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside (left-handed world)
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);

    {
        PrepareTimer timer(s.prepareMs);
        // Must come before the shadow pass and the cameras, since both read the tube list.
        s.CollectBones();
    }
    s.UploadBones();

    std::vector<Camera*> cameras = Camera::GetAllCameras();
    if (cameras.empty()) {
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        Camera* main = Camera::GetMain();
        // There is a single map, fitted to the main camera, and all cameras in the frame sample
        // it.
        if (s.shadows && main != nullptr)
            s.ShadowPass(*main);
        // Cameras with a target texture go first, so that screen cameras can show this frame's
        // picture on a sprite or panel.
        for (Camera* c : cameras) {
            if (c->GetTargetTexture().empty())
                continue;
            if (!s.BindTarget(RenderTexture::GetTextureId(c->GetTargetTexture())))
                continue;
            // Set before drawing because the camera's rectangle and projection are worked out
            // inside DrawCamera. The window's size is put back after the loop.
            CurrentTargetSize() = Vector2(static_cast<float>(RenderTexture::kSize));
            s.DrawCamera(*c, true);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        CurrentTargetSize() = {static_cast<float>(width), static_cast<float>(height)};
        glViewport(0, 0, width, height);
        for (Camera* c : cameras) {
            if (c->GetTargetTexture().empty())
                s.DrawCamera(*c, false);
        }
    }
    s.DrawOverlays(width, height, overlays);
    glBindVertexArray(0);

    if (!screenshotPath.empty()) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::vector<uint8_t> flipped(pixels.size());
        size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
            // GL returns the bottom row first and image files start at the top, so row 0 goes to
            // row height - 1.
            std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * row],
                        &pixels[static_cast<size_t>(y) * row], row);
        }
        // Blending leaves the window's alpha at odd values, so the picture is made fully opaque.
        for (size_t i = 3; i < flipped.size(); i += 4)
            flipped[i] = 255;
        if (WritePng(screenshotPath, width, height, flipped.data())) {
            Log::Info("Screenshot saved to " + screenshotPath);
        } else {
            Log::Error("Screenshot: cannot write " + screenshotPath);
        }
    }
    // Outside a frame there is no target, and zero tells cameras so.
    CurrentTargetSize() = {0.0f, 0.0f};
    return {s.drawCalls, s.triangles, s.prepareMs};
}

// Creates a texture under the renderer's id, which must not be in use already. Null pixels are
// allowed and reserve storage with undefined contents, as for a texture that will be filled later
// or rendered into.
void GLBackend::CreateTexture(uint32_t id, int width, int height, TextureFormat format, const void* pixels) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // GL normally expects rows to start at multiples of four bytes. A one-channel image 5 pixels
    // wide has rows of 5 bytes, and would be read as if they were 8. The default is put back below
    // because other uploads use it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == TextureFormat::R8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    // There is only one level, so the minifying filter must not ask for mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m->textures[id] = tex;
    m->formats[id] = format;
}

// Replaces a rectangle of an existing texture, which has to lie inside it. The pixels are tightly
// packed in the texture's original format; an unknown id or null pixels are ignored.
void GLBackend::UpdateTexture(uint32_t id, int x, int y, int width, int height, const void* pixels) {
    auto it = m->textures.find(id);
    if (it == m->textures.end() || pixels == nullptr)
        return;
    glBindTexture(GL_TEXTURE_2D, it->second);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool red = m->formats[id] == TextureFormat::R8;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, red ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Releases the texture and forgets its id. An unknown id is ignored, so destroying twice does no
// harm.
void GLBackend::DestroyTexture(uint32_t id) {
    auto it = m->textures.find(id);
    if (it == m->textures.end())
        return;
    // The framebuffer goes first, while its id is still known. Otherwise a later texture with the
    // same id would find the old entry and draw into the wrong framebuffer.
    m->DeleteTarget(id);
    glDeleteTextures(1, &it->second);
    m->textures.erase(it);
    m->formats.erase(id);
}

}  // namespace engine::detail
