// The GL device: executes built frames with OpenGL 3.3 core, GLES 3.0 or WebGL 2. What is drawn
// and in which order is the frame renderer's; this file holds the GL objects and the calls.
#include "engine/render/detail/GLDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/Images.h"
#include "engine/render/detail/PatternTextures.h"
#include "engine/render/detail/Shaders.h"

namespace engine::detail {

namespace {

constexpr int kShadowMapSize = 1024;
constexpr int kBoneTextureWidth = 1024;  // texels a row; matches the shader

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;

    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end())
            return it->second;
        GLint loc = glGetUniformLocation(id, name);
        uniforms.emplace(name, loc);
        return loc;
    }
};

GLuint CompileStage(GLenum stage, const char* body, bool gles, std::string& error) {
    GLuint shader = glCreateShader(stage);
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

bool BuildProgram(const ShaderSource& src, bool gles, const char* name, Program& out) {
    std::string error;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, src.vertex, gles, error);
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

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

}  // namespace

struct GLDevice::Impl {
    bool gles = false;
    Program mesh, skinned, meshDepth, skinnedDepth, quad, overlay;
    std::unordered_map<const void*, GpuMesh> meshes;
    GLuint instanceBuffer = 0, skinInstanceBuffer = 0;
    GLuint quadVao = 0, quadVbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayEbo = 0;
    GLuint white = 0;
    GLuint shadowFbo = 0, shadowMap = 0;
    GLuint boneTexture = 0;
    int boneTextureRows = 0;
    std::unordered_map<uint32_t, GLuint> textures;  // renderer id -> GL name
    std::unordered_map<uint32_t, TextureFormat> formats;
    struct Target {
        GLuint fbo = 0, depth = 0;
        bool complete = false;
    };
    std::unordered_map<uint32_t, Target> targets;  // framebuffers of RenderTextures, by texture id
    std::unordered_map<const Material*, GLuint> materialTextures;  // until the library changes
    std::unordered_map<std::string, GLuint> fileTextures;
    int materialVersion = -1;

    // Lighting for the frame.
    FrameLight light;
    bool shadows = false;
    Matrix4x4 lightViewProj{1.0f};

    ~Impl();
    bool Init();
    GpuMesh& Upload(const MeshData& data);
    GpuMesh& Upload(const SkinnedMeshData& data);
    GLuint TextureFor(const Material& m);
    GLuint FileTexture(const std::string& file, bool flip);
    GLuint RendererTexture(uint32_t id) const;
    GLuint Resolve(const TextureRef& t);
    void UploadBones(const std::vector<Vector4>& boneData);
    void UploadInstances(const PassLists& lists);
    void SetInstanceAttributes(bool skinnedBatch, size_t first);
    void DrawBatch(const Batch& b, bool depthOnly);
    void SetMaterial(Program& p, const Batch& b);
    void SetFrameUniforms(Program& p, const Matrix4x4& viewProj, const Vector3& cameraPos,
                          const Camera& camera);
    void ShadowPass(const Matrix4x4& viewProj, const PassLists& lists);
    void DrawCamera(const Camera& camera, const PassLists& lists, bool toTexture);
    void DrawTransparent(const Camera& camera, const PassLists& lists, const Matrix4x4& viewProj);
    bool BindTarget(uint32_t texture);
    void DeleteTarget(uint32_t texture);
    void BeginOverlays(int width, int height);
    void DrawOverlay(const DrawList2D& list, const std::vector<DrawCommand2D>& merged);
};

GLDevice::Impl::~Impl() {
    for (auto& [key, g] : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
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

bool GLDevice::Impl::Init() {
    gles = !epoxy_is_desktop_gl();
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
    glBindVertexArray(0);

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    boneTextureRows = 0;

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("Renderer: GL error " + std::to_string(err) + " while setting up");
        return false;
    }
    return true;
}

template <class Vertex>
GpuMesh CreateBoundMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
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
    for (GLuint loc = first; loc <= last; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
}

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
    EnableInstanceDivisors(4, 9);
    glBindVertexArray(0);
    return meshes.emplace(&data, g).first->second;
}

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
    EnableInstanceDivisors(8, 10);
    glBindVertexArray(0);
    return meshes.emplace(&data, g).first->second;
}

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

GLuint GLDevice::Impl::FileTexture(const std::string& file, bool flip) {
    std::string key = file + (flip ? "|f" : "");
    auto it = fileTextures.find(key);
    if (it != fileTextures.end())
        return it->second;
    GLuint tex = white;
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

GLuint GLDevice::Impl::TextureFor(const Material& m) {
    if (materialVersion != MaterialLibrary::GetVersion()) {
        for (auto& [name, tex] : materialTextures) {
            if (tex != white)
                glDeleteTextures(1, &tex);
        }
        materialTextures.clear();
        materialVersion = MaterialLibrary::GetVersion();
    }
    auto it = materialTextures.find(&m);
    if (it != materialTextures.end())
        return it->second;
    GLuint tex = white;
    if (!m.texture.empty()) {
        // Owned by the file cache; mesh UVs have v = 0 at the bottom, so rows are flipped.
        tex = FileTexture(m.texture, true);
        materialTextures[&m] = tex;
        return tex;
    }
    if (!m.pattern.empty()) {
        constexpr int kSize = 128;
        auto px = PatternPixels(m, kSize);
        tex = MakeTexture(kSize, kSize, px.data(), true);
        glBindTexture(GL_TEXTURE_2D, tex);
        if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8.0f);
        }
    }
    materialTextures[&m] = tex;
    return tex;
}

GLuint GLDevice::Impl::RendererTexture(uint32_t id) const {
    auto it = textures.find(id);
    return it != textures.end() ? it->second : white;
}

GLuint GLDevice::Impl::Resolve(const TextureRef& t) {
    switch (t.kind) {
        case TextureRef::Kind::Renderer:
            return RendererTexture(t.id);
        case TextureRef::Kind::File:
            return FileTexture(*t.file, true);
        case TextureRef::Kind::White:
            break;
    }
    return white;
}

void GLDevice::Impl::UploadBones(const std::vector<Vector4>& boneData) {
    if (boneData.empty())
        return;
    const int texels = static_cast<int>(boneData.size());
    const int rows = (texels + kBoneTextureWidth - 1) / kBoneTextureWidth;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, boneTexture);
    if (rows > boneTextureRows) {
        int alloc = 1;
        while (alloc < rows)
            alloc *= 2;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBoneTextureWidth, alloc, 0, GL_RGBA, GL_FLOAT, nullptr);
        boneTextureRows = alloc;
    }
    // Whole rows, then what is left of the last one: no padded copy of the data.
    const int fullRows = texels / kBoneTextureWidth;
    const int rest = texels % kBoneTextureWidth;
    if (fullRows > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBoneTextureWidth, fullRows, GL_RGBA, GL_FLOAT,
                        boneData.data());
    if (rest > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest, 1, GL_RGBA, GL_FLOAT,
                        boneData.data() + static_cast<size_t>(fullRows) * kBoneTextureWidth);
    glActiveTexture(GL_TEXTURE0);
}

// Streamed anew each pass: orphaning the old store lets the driver keep drawing from it.
void GLDevice::Impl::UploadInstances(const PassLists& lists) {
    if (!lists.meshInstances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(lists.meshInstances.size() * sizeof(MeshInstance)),
                     lists.meshInstances.data(), GL_STREAM_DRAW);
    }
    if (!lists.skinInstances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, skinInstanceBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(lists.skinInstances.size() * sizeof(SkinInstance)),
                     lists.skinInstances.data(), GL_STREAM_DRAW);
    }
}

void GLDevice::Impl::SetInstanceAttributes(bool skinnedBatch, size_t first) {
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
            glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, s,
                                  reinterpret_cast<void*>(base + col * sizeof(Vector4)));
        }
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, tint)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, uv)));
    }
}

void GLDevice::Impl::SetMaterial(Program& p, const Batch& b) {
    const Material& m = *b.material;
    glUniform4f(p.U("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(p.U("uEmission"), m.emission.r, m.emission.g, m.emission.b);
    glUniform1f(p.U("uUnlit"), m.unlit ? 1.0f : 0.0f);
    glUniform1f(p.U("uSpecular"), m.specular);
    glUniform1f(p.U("uReceiveShadows"), b.receiveShadows && shadows ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m));
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void GLDevice::Impl::DrawBatch(const Batch& b, bool depthOnly) {
    GpuMesh& g = b.skinned ? Upload(*static_cast<const SkinnedMeshData*>(b.mesh))
                           : Upload(*static_cast<const MeshData*>(b.mesh));
    Program& p = b.skinned ? (depthOnly ? skinnedDepth : skinned) : (depthOnly ? meshDepth : mesh);
    if (!depthOnly)
        SetMaterial(p, b);
    glBindVertexArray(g.vao);
    SetInstanceAttributes(b.skinned, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.count));
}

void GLDevice::Impl::SetFrameUniforms(Program& p, const Matrix4x4& viewProj, const Vector3& cameraPos,
                                      const Camera& camera) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3f(p.U("uLightDir"), light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(p.U("uLightColor"), light.color.r, light.color.g, light.color.b);
    glUniform3f(p.U("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform3f(p.U("uCameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
    glUniform1f(p.U("uShadowStrength"), shadows ? light.shadowStrength : 0.0f);
    glUniform2f(p.U("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
    const Color& bg = camera.GetBackgroundColor();
    glUniform4f(p.U("uFog"), bg.r, bg.g, bg.b, std::max(0.0f, camera.GetFogDensity()));
    glUniform1i(p.U("uTexture"), 0);
    glUniform1i(p.U("uShadowMap"), 1);
    glUniform1i(p.U("uBones"), 2);
}

void GLDevice::Impl::ShadowPass(const Matrix4x4& viewProj, const PassLists& lists) {
    lightViewProj = viewProj;
    UploadInstances(lists);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces are culled here too: the tubes and boxes are closed, and culled triangles are
    // cheap for software rasterisers that set up every triangle on the calling thread.
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    for (Program* p : {&meshDepth, &skinnedDepth}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->U("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform1i(p->U("uBones"), 2);
        for (const Batch& b : lists.opaque) {
            if (b.skinned == (p == &skinnedDepth))
                DrawBatch(b, true);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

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

void GLDevice::Impl::DeleteTarget(uint32_t texture) {
    auto it = targets.find(texture);
    if (it == targets.end())
        return;
    glDeleteFramebuffers(1, &it->second.fbo);
    glDeleteRenderbuffers(1, &it->second.depth);
    targets.erase(it);
}

void GLDevice::Impl::DrawCamera(const Camera& camera, const PassLists& lists, bool toTexture) {
    Vector4 r = camera.GetPixelRect();
    GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    GLsizei w = static_cast<GLsizei>(std::lround(r.z)), h = static_cast<GLsizei>(std::lround(r.w));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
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

    const Matrix4x4 viewProj = camera.GetProjectionMatrix() * camera.GetViewMatrix();
    const Vector3 cameraPos = camera.GetTransform().GetPosition();
    UploadInstances(lists);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE0);

    SetFrameUniforms(mesh, viewProj, cameraPos, camera);
    for (const Batch& b : lists.opaque) {
        if (!b.skinned)
            DrawBatch(b, false);
    }
    SetFrameUniforms(skinned, viewProj, cameraPos, camera);
    for (const Batch& b : lists.opaque) {
        if (b.skinned)
            DrawBatch(b, false);
    }
    if (!lists.transparent.empty())
        DrawTransparent(camera, lists, viewProj);
}

void GLDevice::Impl::DrawTransparent(const Camera& camera, const PassLists& lists,
                                     const Matrix4x4& viewProj) {
    const Vector3 cameraPos = camera.GetTransform().GetPosition();
    if (!lists.quadVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lists.quadVertices.size() * sizeof(QuadVertex)),
                     lists.quadVertices.data(), GL_STREAM_DRAW);
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    Program* current = nullptr;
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
    for (const TransparentItem& item : lists.transparent) {
        if (item.kind == ItemKind::Quads) {
            use(quad);
            if (item.additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_CULL_FACE);
            glUniform1f(quad.U("uRound"), item.round ? 1.0f : 0.0f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, Resolve(item.texture));
            glBindVertexArray(quadVao);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.firstVertex),
                         static_cast<GLsizei>(item.vertexCount));
        } else {
            use(item.kind == ItemKind::Skinned ? skinned : mesh);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DrawBatch(item.batch, false);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GLDevice::Impl::BeginOverlays(int width, int height) {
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
}

void GLDevice::Impl::DrawOverlay(const DrawList2D& list, const std::vector<DrawCommand2D>& merged) {
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (const DrawCommand2D& c : merged) {
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(c.clipRect.x)),
                      static_cast<GLint>(std::floor(c.clipRect.y)),
                      std::max(0, static_cast<GLsizei>(std::ceil(c.clipRect.z))),
                      std::max(0, static_cast<GLsizei>(std::ceil(c.clipRect.w))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, c.texture == 0 ? white : RendererTexture(c.texture));
        glUniform1f(overlay.U("uAlphaTexture"), c.alphaTexture ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
    }
}

GLDevice::GLDevice() : m(std::make_unique<Impl>()) {}
GLDevice::~GLDevice() = default;

bool GLDevice::Initialize() {
    return m->Init();
}

bool GLDevice::CanDrawShadows() const {
    return m->shadowFbo != 0;
}

void GLDevice::BeginFrame(int width, int height, const FrameLight& light) {
    (void)width;
    (void)height;
    m->light = light;
    m->shadows = light.shadows;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside (left-handed world)
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void GLDevice::UploadBones(const std::vector<Vector4>& boneData) {
    m->UploadBones(boneData);
}

void GLDevice::DrawShadowPass(const Matrix4x4& lightViewProj, const PassLists& lists) {
    m->ShadowPass(lightViewProj, lists);
}

void GLDevice::ClearScreen(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GLDevice::BindTarget(uint32_t textureId) {
    return m->BindTarget(textureId);
}

void GLDevice::BindScreen(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void GLDevice::DrawCamera(const Camera& camera, const PassLists& lists, bool toTexture) {
    m->DrawCamera(camera, lists, toTexture);
}

void GLDevice::BeginOverlays(int width, int height) {
    m->BeginOverlays(width, height);
}

void GLDevice::DrawOverlay(const DrawList2D& list, const std::vector<DrawCommand2D>& merged) {
    m->DrawOverlay(list, merged);
}

void GLDevice::EndOverlays() {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void GLDevice::EndFrame(int width, int height, const std::string& screenshotPath) {
    glBindVertexArray(0);
    if (screenshotPath.empty())
        return;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<uint8_t> flipped(pixels.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * row],
                    &pixels[static_cast<size_t>(y) * row], row);
    }
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    if (WritePng(screenshotPath, width, height, flipped.data())) {
        Log::Info("Screenshot saved to " + screenshotPath);
    } else {
        Log::Error("Screenshot: cannot write " + screenshotPath);
    }
}

void GLDevice::CreateTexture(uint32_t id, int width, int height, TextureFormat format, const void* pixels) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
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
    m->textures[id] = tex;
    m->formats[id] = format;
}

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
    m->DeleteTarget(id);
    glDeleteTextures(1, &it->second);
    m->textures.erase(it);
    m->formats.erase(id);
}

}  // namespace engine::detail
