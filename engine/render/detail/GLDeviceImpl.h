// Internal: the GL device's objects (programs, meshes, textures, framebuffers), shared by the
// GL device's two .cpp files: GLDevice.cpp draws, GLResources.cpp makes and frees.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/detail/GLDevice.h"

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

/// A buffer the frame's streamed data goes through: each upload is written after the last one
/// and the store is only orphaned when it is full, so the driver neither allocates nor waits
/// for the GPU each frame.
struct StreamBuffer {
    GLuint id = 0;
    GLenum target = GL_ARRAY_BUFFER;
    size_t capacity = 0;
    size_t used = 0;

    /// Binds the buffer and makes room for bytes more without orphaning in between, so uploads
    /// a pass draws together share one store.
    void Reserve(size_t bytes);
    /// Binds the buffer, copies bytes in and returns their offset.
    size_t Push(const void* data, size_t bytes);
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

struct GLDevice::Impl {
    bool gles = false;
    Program mesh, skinned, meshDepth, skinnedDepth, quad, overlay;
    std::unordered_map<const void*, GpuMesh> meshes;
    StreamBuffer stream;                                   // instances, quads and overlay vertices
    StreamBuffer indexStream{0, GL_ELEMENT_ARRAY_BUFFER};  // pushed with its vertex array bound
    size_t meshInstanceBase = 0, skinInstanceBase = 0, quadVertexBase = 0;  // this pass's data
    size_t mergedIndexBase = 0;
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
