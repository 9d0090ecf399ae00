// Internal: the GL device's objects (programs, meshes, textures, framebuffers), shared by the
// GL device's two .cpp files: GLDevice.cpp draws, GLResources.cpp makes and frees.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/detail/GLDevice.h"
#include "engine/render/detail/ProgramCache.h"
#include "engine/render/detail/Shaders.h"

namespace engine::detail {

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

/// The buffers the frame's streamed data goes through: a ring of buffer objects, one for each
/// upload (a pass's instances, an overlay list), reused some uploads later when the GPU is done
/// with it. Writing into a buffer no draw in flight reads needs neither a new store nor a wait,
/// and a store is only made anew when an upload outgrows it.
struct StreamBuffer {
    static constexpr int kRing = 12;
    GLenum target = GL_ARRAY_BUFFER;
    GLuint ids[kRing] = {};
    size_t capacities[kRing] = {};
    int slot = 0;
    size_t used = 0;

    GLuint Current() const { return ids[slot]; }
    /// Moves to the next buffer of the ring and binds it with room for bytes.
    void Begin(size_t bytes);
    /// Copies bytes into the current buffer after what this upload already holds (Begin made the
    /// room) and returns their offset.
    size_t Push(const void* data, size_t bytes);
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

/// A material's texture: mipmapped and repeating; anisotropic where the driver offers it, if asked.
GLuint MakeMaterialTexture(int width, int height, const uint8_t* rgba, bool anisotropic);

/// A texture the renderer asked for: linear, clamped, no mipmaps.
GLuint MakeRendererTexture(int width, int height, TextureFormat format, const void* pixels);

struct GLDevice::Impl {
    bool gles = false;
    Program mesh, skinned, meshDepth, skinnedDepth, quad, overlay;
    std::unordered_map<const void*, GpuMesh> meshes;
    StreamBuffer stream;                                // instances, quads and overlay vertices
    StreamBuffer indexStream{GL_ELEMENT_ARRAY_BUFFER};  // pushed with its vertex array bound
    size_t meshInstanceBase = 0, skinInstanceBase = 0, quadVertexBase = 0;  // this pass's data
    size_t mergedIndexBase = 0;
    std::vector<MergedVertex> mergedVertices;  // this pass's merged pieces, gathered for upload
    std::vector<uint32_t> mergedIndices;
    GLuint quadVao = 0;
    GLuint mergedVao = 0;
    GLuint overlayVao = 0;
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
    std::unordered_map<uint32_t, Target> targets;             // framebuffers of RenderTextures, by texture id
    std::unordered_map<std::string, GLuint> patternTextures;  // masks, by pattern
    std::unordered_map<std::string, GLuint> fileTextures;
    ProgramCache programCache;
    int programsKept = 0, programsCompiled = 0;
    bool sceneProgramsTried = false;
    int framesEnded = 0;
    bool warmed = false;
    MeshData warmTriangle;  // the warm-up's geometry, kept as the mesh cache is keyed by address
    SkinnedMeshData warmTube;

    // Lighting for the frame.
    FrameLight light;
    bool shadows = false;
    Matrix4x4 lightViewProj{1.0f};

    ~Impl();
    bool Init();
    GpuMesh& Upload(const MeshData& data);
    GpuMesh& Upload(const SkinnedMeshData& data);
    /// From the program cache when it holds the program, else compiled (and kept); false
    /// (logged) when it does not build.
    bool BuildProgram(const ShaderSource& src, const char* name, Program& out);
    /// Builds the programs cameras draw with, once; false (logged) when one does not build.
    bool EnsureScenePrograms();
    /// Draws every program once in each state the frames use, covering no pixel.
    void WarmUp();
    GLuint TextureFor(const Material& m);
    GLuint FileTexture(const std::string& file, bool flip);
    GLuint RendererTexture(uint32_t id) const;
    GLuint Resolve(const TextureRef& t);
    void UploadBones(std::span<const Vector4> boneData);
    void GatherMerged(const PassLists& lists);
    void UploadInstances(const PassLists& lists);
    void SetInstanceAttributes(bool skinnedBatch, size_t first);
    void DrawBatch(const Batch& b, bool depthOnly);
    void SetMaterial(const Material& m);
    void DrawMerged(const PassLists& lists, bool depthOnly);
    /// Points the bound quad or overlay vertex array at vertices pushed at base in the stream.
    void PointQuadAttributes(size_t base);
    void PointOverlayAttributes(size_t base);
    void PointMergedAttributes(size_t base);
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

}  // namespace engine::detail
