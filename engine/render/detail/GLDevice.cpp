// The GL device: executes built frames with OpenGL 3.3 core, GLES 3.0 or WebGL 2. What is drawn
// and in which order is the frame renderer's; this file makes the GL calls.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/detail/GLDeviceImpl.h"
#include "engine/render/detail/Images.h"

namespace engine::detail {

// Lays the bone data out row by row in a float texture, one Vector4 per texel: entry i lands in
// column i % kBoneTextureWidth of row i / kBoneTextureWidth. Empty data returns early and leaves
// the previous contents in place.
void GLDevice::Impl::UploadBones(std::span<const Vector4> boneData) {
    if (boneData.empty())
        return;
    const int texels = static_cast<int>(boneData.size());
    // Rounds up, so one texel more than a full row already asks for a second row.
    const int rows = (texels + kBoneTextureWidth - 1) / kBoneTextureWidth;
    // Unit 2 is the one the uBones sampler is set to. The binding stays there for the draws that
    // follow.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, boneTexture);
    // The texture only grows, in powers of two: 5 rows allocate 8, and a later 7 rows reuse them.
    // Reallocating drops the old texels, which does no harm because the current data is written in
    // full below.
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
    // The partial row sits just below the full ones and is only `rest` texels wide, so the upload
    // never reads past the end of boneData.
    if (rest > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest, 1, GL_RGBA, GL_FLOAT,
                        boneData.data() + static_cast<size_t>(fullRows) * kBoneTextureWidth);
    glActiveTexture(GL_TEXTURE0);
}

namespace {

// Must stay a power of two, because Aligned builds its bit mask from it.
constexpr size_t kStreamAlign = 16;
constexpr size_t kMinStreamBytes = size_t{64} << 10;

// Rounds up to the next multiple of 16: 20 becomes 35 & ~15 = 32, while 0 and 32 stay as they are.
size_t Aligned(size_t n) {
    return (n + kStreamAlign - 1) & ~(kStreamAlign - 1);
}

}  // namespace

// Moves on to the next buffer of the ring and starts it empty, so new data does not overwrite the
// buffer that the latest draws may still be reading. The size given must cover every Push until
// the next Begin, alignment padding included. Offsets from before this call belong to another
// buffer.
void StreamBuffer::Begin(size_t bytes) {
    slot = (slot + 1) % kRing;
    used = 0;
    glBindBuffer(target, ids[slot]);
    if (bytes <= capacities[slot])
        return;
    // Twice the request leaves room to grow without reallocating soon: 40000 bytes allocate 80000,
    // while 10000 would give 20000 and so take the 65536 minimum. Each slot keeps its own capacity
    // and grows on its own turn.
    capacities[slot] = std::max(kMinStreamBytes, Aligned(bytes) * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacities[slot]), nullptr, GL_STREAM_DRAW);
}

// Appends a block at the next aligned offset and returns that offset in bytes, for use in
// attribute pointers and index offsets. With 20 bytes used, another 20 go to offset 32 and leave
// 52 used. Begin has to come first, as nothing here grows the buffer.
size_t StreamBuffer::Push(const void* data, size_t bytes) {
    glBindBuffer(target, ids[slot]);
    const size_t at = Aligned(used);
    glBufferSubData(target, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
    used = at + bytes;
    return at;
}

// The merged pieces laid end to end as the shader reads them: each vertex with its instance's
// tint and shading, each piece's indices moved past the vertices before it.
void GLDevice::Impl::GatherMerged(const PassLists& lists) {
    // Counting first lets both vectors take their final size before the raw write pointers are
    // taken; a later resize could leave those dangling.
    size_t vertexCount = 0, indexCount = 0;
    for (const MergedPiece& piece : lists.mergedPieces) {
        vertexCount += piece.vertices.size();
        indexCount += piece.indices.size();
    }
    mergedVertices.resize(vertexCount);
    mergedIndices.resize(indexCount);
    MergedVertex* vertex = mergedVertices.data();
    uint32_t* index = mergedIndices.data();
    uint32_t base = 0;
    for (const MergedPiece& piece : lists.mergedPieces) {
        const MeshInstance& inst = *piece.instance;
        for (const WorldVertex& v : piece.vertices)
            *vertex++ = {v.position, v.normal, v.uv, inst.tint, inst.shading};
        for (const uint32_t i : piece.indices)
            *index++ = base + i;
        // With pieces of 4 and 3 vertices, index 2 of the second piece becomes 6. The indices are
        // then absolute, and one draw can span several pieces.
        base += static_cast<uint32_t>(piece.vertices.size());
    }
}

// Packs the instances, quads and merged vertices of one pass into a single stream buffer and
// records where each kind starts. It has to run before the draws of each pass, since they read
// these bases. A kind with no entries keeps its old base, which is then meaningless.
void GLDevice::Impl::UploadInstances(const PassLists& lists) {
    GatherMerged(lists);
    const size_t meshBytes = lists.meshInstances.size() * sizeof(MeshInstance);
    const size_t skinBytes = lists.skinInstances.size() * sizeof(SkinInstance);
    const size_t quadBytes = lists.quadVertices.size() * sizeof(QuadVertex);
    const size_t mergedBytes = mergedVertices.size() * sizeof(MergedVertex);
    // Up to four pushes follow, and each can lose at most 15 bytes to alignment, so 4 * 16 extra
    // bytes always suffice.
    stream.Begin(meshBytes + skinBytes + quadBytes + mergedBytes + 4 * kStreamAlign);
    if (meshBytes > 0)
        meshInstanceBase = stream.Push(lists.meshInstances.data(), meshBytes);
    if (skinBytes > 0)
        skinInstanceBase = stream.Push(lists.skinInstances.data(), skinBytes);
    if (quadBytes > 0)
        quadVertexBase = stream.Push(lists.quadVertices.data(), quadBytes);
    if (mergedBytes > 0) {
        const size_t base = stream.Push(mergedVertices.data(), mergedBytes);
        // The vertex array records the index buffer binding, so it is bound before the index
        // stream is touched. DrawMerged then only has to bind mergedVao to get the right indices.
        glBindVertexArray(mergedVao);
        PointMergedAttributes(base);
        const size_t indexBytes = mergedIndices.size() * sizeof(uint32_t);
        indexStream.Begin(indexBytes);
        mergedIndexBase = indexStream.Push(mergedIndices.data(), indexBytes);
        // Unbinding keeps later index buffer bindings from replacing the one just stored in
        // mergedVao.
        glBindVertexArray(0);
    }
}

// Points the per-instance inputs of the bound vertex array at a batch's first instance. The start
// is folded into the byte offset, as OpenGL 3.3 and GLES 3.0 have no base instance for draws:
// first = 3 moves every pointer by three whole structs. Locations 8 and up mean different things
// for the two kinds, so the program in use must match skinnedBatch.
void GLDevice::Impl::SetInstanceAttributes(bool skinnedBatch, size_t first) {
    // glVertexAttribPointer captures the buffer bound at the time of the call. The ring moves
    // between passes, so pointers left from an earlier pass may name another buffer.
    glBindBuffer(GL_ARRAY_BUFFER, stream.Current());
    auto at = [](size_t base, size_t offset) { return reinterpret_cast<void*>(base + offset); };
    if (skinnedBatch) {
        const GLsizei s = sizeof(SkinInstance);
        const size_t base = skinInstanceBase + first * sizeof(SkinInstance);
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, s, at(base, offsetof(SkinInstance, tint)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, s, at(base, offsetof(SkinInstance, uv)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, s, at(base, offsetof(SkinInstance, bones)));
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, s, at(base, offsetof(SkinInstance, shading)));
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, s,
                              at(base, offsetof(SkinInstance, shading) + sizeof(Vector4)));
        // The pattern is nested inside the shading, so its offset is the sum of both offsets.
        glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, s,
                              at(base, offsetof(SkinInstance, shading) + offsetof(InstanceShading, pattern)));
    } else {
        const GLsizei s = sizeof(MeshInstance);
        const size_t base = meshInstanceBase + first * sizeof(MeshInstance);
        // A matrix input takes four consecutive locations, here 4 to 7, one per column. The
        // offsets count from the start of MeshInstance, so the matrix must remain its first
        // member.
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, s, at(base, col * sizeof(Vector4)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, s, at(base, offsetof(MeshInstance, tint)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, s, at(base, offsetof(MeshInstance, uv)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, s, at(base, offsetof(MeshInstance, shading)));
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, s,
                              at(base, offsetof(MeshInstance, shading) + sizeof(Vector4)));
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, s,
                              at(base, offsetof(MeshInstance, shading) + offsetof(InstanceShading, pattern)));
    }
}

// The rest of the material travels with the instances.
void GLDevice::Impl::SetMaterial(const Material& m) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m));
    // Both branches set the state, because the batch or quads drawn before may have left culling
    // either way.
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

// Draws one instanced batch with the program already in use; UploadInstances must have run for the
// same lists. Depth-only draws skip the material, so they keep the culling that ShadowPass chose.
void GLDevice::Impl::DrawBatch(const Batch& b, bool depthOnly) {
    // b.mesh does not carry its own type: b.skinned alone decides the cast, so the two must agree.
    GpuMesh& g = b.skinned ? Upload(*static_cast<const SkinnedMeshData*>(b.mesh))
                           : Upload(*static_cast<const MeshData*>(b.mesh));
    if (!depthOnly)
        SetMaterial(*b.material);
    // The instance pointers are stored in the bound vertex array, so it has to be bound before
    // they are set.
    glBindVertexArray(g.vao);
    SetInstanceAttributes(b.skinned, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.count));
}

// Draws the pieces gathered by GatherMerged with the unskinned program. Their vertices are already
// in world space, so the instance matrix inputs are fed a constant identity.
void GLDevice::Impl::DrawMerged(const PassLists& lists, bool depthOnly) {
    if (lists.merged.empty())
        return;
    glBindVertexArray(mergedVao);
    // Constant inputs are context state, not the vertex array's: set for each use.
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttrib4f(4 + col, col == 0 ? 1.0f : 0.0f, col == 1 ? 1.0f : 0.0f, col == 2 ? 1.0f : 0.0f,
                         col == 3 ? 1.0f : 0.0f);
    // Input 9 is where mesh instances supply their uv; merged vertices all share this one constant
    // instead.
    glVertexAttrib4f(9, 1.0f, 1.0f, 0.0f, 0.0f);
    // firstIndex counts indices, while GL wants bytes: a batch starting at index 6 begins 24 bytes
    // after mergedIndexBase.
    for (const MergedBatch& b : lists.merged) {
        if (!depthOnly)
            SetMaterial(*b.material);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(mergedIndexBase + b.firstIndex * sizeof(uint32_t)));
    }
}

// Makes the program current and gives it the camera, light and grading values. The light's matrix
// and settings come from members that BeginFrame and ShadowPass fill, so both must run before a
// camera that shows shadows.
void GLDevice::Impl::SetFrameUniforms(Program& p, const Matrix4x4& viewProj, const Vector3& cameraPos,
                                      const Camera& camera) {
    // glUniform calls write to the current program, so this has to come first.
    glUseProgram(p.id);
    glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3f(p.U("uLightDir"), light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(p.U("uLightColor"), light.color.r, light.color.g, light.color.b);
    glUniform3f(p.U("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform3f(p.U("uCameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
    // With shadows off the strength is zero, whatever the light asks for.
    glUniform1f(p.U("uShadowStrength"), shadows ? light.shadowStrength : 0.0f);
    glUniform2f(p.U("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
    const Color& bg = camera.GetBackgroundColor();
    // Colour and density share one vector. The colour goes in ungraded here, with the grading
    // values sent separately; a clear runs no shader, so DrawCamera grades its clear colour on the
    // CPU.
    glUniform4f(p.U("uFog"), bg.r, bg.g, bg.b, std::max(0.0f, camera.GetFogDensity()));
    const Color& tint = camera.GetGradeTint();
    glUniform4f(p.U("uGrade"), tint.r, tint.g, tint.b, camera.GetGradeSaturation());
    glUniform1f(p.U("uGradeContrast"), camera.GetGradeContrast());
    // Samplers take texture unit numbers, not texture names. These must match the units the
    // textures are bound to: 0 in SetMaterial, 1 in DrawCamera and 2 in UploadBones.
    glUniform1i(p.U("uTexture"), 0);
    glUniform1i(p.U("uShadowMap"), 1);
    glUniform1i(p.U("uBones"), 2);
}

// Renders the opaque and merged geometry into the shadow map as seen from the light; transparent
// items cast no shadow. It ends with the default framebuffer bound and the viewport still at
// shadow map size, so whoever draws next sets its own target and viewport.
void GLDevice::Impl::ShadowPass(const Matrix4x4& viewProj, const PassLists& lists) {
    if (!EnsureScenePrograms())
        return;
    // Kept for SetFrameUniforms, so the camera passes look up the map with the same matrix it was
    // drawn with.
    lightViewProj = viewProj;
    UploadInstances(lists);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // glClear obeys the depth mask: with writes off, the old shadow depths would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces are culled here too: the tubes and boxes are closed, and culled triangles are
    // cheap for software rasterisers that set up every triangle on the calling thread.
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so lit surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    for (Program* p : {&meshDepth, &skinnedDepth}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->U("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform1i(p->U("uBones"), 2);
        for (const Batch& b : lists.opaque) {
            // True when the batch's kind matches the program: unskinned batches in the first
            // round, skinned ones in the second. Each program is thus bound just once.
            if (b.skinned == (p == &skinnedDepth))
                DrawBatch(b, true);
        }
        if (p == &meshDepth)
            DrawMerged(lists, true);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Clears the camera's rectangle as its flags ask, then draws opaque batches, merged geometry and
// skinned batches, and transparent items last, so that the finished depth buffer can hide them.
// The target must already be bound.
void GLDevice::Impl::DrawCamera(const Camera& camera, const PassLists& lists, bool toTexture) {
    Vector4 r = camera.GetPixelRect();
    GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    GLsizei w = static_cast<GLsizei>(std::lround(r.z)), h = static_cast<GLsizei>(std::lround(r.w));
    glViewport(x, y, w, h);
    // A clear ignores the viewport but respects the scissor, which keeps it from wiping what other
    // cameras drew outside this rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    const Color bg = camera.Grade(camera.GetBackgroundColor());
    if (camera.GetClearFlags() == CameraClearFlags::SolidColor) {
        // A texture keeps the background's alpha, so a preview can sit on a panel unboxed.
        glClearColor(bg.r, bg.g, bg.b, toTexture ? bg.a : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.GetClearFlags() == CameraClearFlags::Depth) {
        // Any other flag clears nothing, so the camera draws over existing colour and depth.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    // Checked after the clear, so the background still appears when the scene programs are
    // unavailable.
    if (!EnsureScenePrograms())
        return;

    // Matrices apply from right to left: world to view first, then projection.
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
    DrawMerged(lists, false);
    SetFrameUniforms(skinned, viewProj, cameraPos, camera);
    for (const Batch& b : lists.opaque) {
        if (b.skinned)
            DrawBatch(b, false);
    }
    // Blending needs the opaque colours behind it to be there already.
    if (!lists.transparent.empty())
        DrawTransparent(camera, lists, viewProj);
}

// Draws the items strictly in list order, since blending depends on it, and changes program only
// where neighbouring items differ. Depth is tested but not written, so one transparent item never
// hides another.
void GLDevice::Impl::DrawTransparent(const Camera& camera, const PassLists& lists,
                                     const Matrix4x4& viewProj) {
    const Vector3 cameraPos = camera.GetTransform().GetPosition();
    // All quads share one vertex block, so pointing the attributes once is enough; each item picks
    // its run by firstVertex.
    if (!lists.quadVertices.empty()) {
        glBindVertexArray(quadVao);
        PointQuadAttributes(quadVertexBase);
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    Program* current = nullptr;
    // Sets up a program only on a change: quads, quads, mesh, quads makes three switches. Uniforms
    // stay with their program, but each switch sends them again.
    auto use = [&](Program& p) {
        if (current == &p)
            return;
        current = &p;
        if (&p == &quad) {
            glUseProgram(quad.id);
            glUniformMatrix4fv(quad.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform1i(quad.U("uTexture"), 0);
            glUniform1i(quad.U("uTexture2"), 3);
        } else {
            SetFrameUniforms(p, viewProj, cameraPos, camera);
        }
    };
    for (const TransparentItem& item : lists.transparent) {
        if (item.kind == ItemKind::Quads) {
            use(quad);
            // Premultiplied: a quad blends by alpha or adds by what it writes, so one run holds both.
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Quads show from both sides. The next mesh batch sets culling again through
            // SetMaterial.
            glDisable(GL_CULL_FACE);
            glActiveTexture(GL_TEXTURE3);
            glBindTexture(GL_TEXTURE_2D, Resolve(item.secondTexture));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, Resolve(item.texture));
            glBindVertexArray(quadVao);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.firstVertex),
                         static_cast<GLsizei>(item.vertexCount));
        } else {
            use(item.kind == ItemKind::Skinned ? skinned : mesh);
            // Alpha uses a source factor of one so that coverage builds up properly in a texture
            // target: 0.5 over an empty 0 gives 0.5, where the colour factor would give 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DrawBatch(item.batch, false);
        }
    }
    // Depth writes must come back on, or a later depth clear would have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Sets the state shared by all overlay lists. DrawOverlay relies on the program, vertex array and
// blending chosen here, and EndOverlays must follow.
void GLDevice::Impl::BeginOverlays(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay.id);
    glUniform2f(overlay.U("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(overlay.U("uTexture"), 0);
    glUniform1i(overlay.U("uTexture2"), 3);
    glBindVertexArray(overlayVao);
    glActiveTexture(GL_TEXTURE0);
}

// Uploads one list's vertices and indices, then issues the commands in `merged`, whose index
// ranges refer to list.indices. The order of the commands is the order of painting.
void GLDevice::Impl::DrawOverlay(const DrawList2D& list, const std::vector<DrawCommand2D>& merged) {
    const size_t vertexBytes = list.vertices.size() * sizeof(Vertex2D);
    stream.Begin(vertexBytes);
    PointOverlayAttributes(stream.Push(list.vertices.data(), vertexBytes));
    // The overlay's vertex array holds the index buffer binding, so it is bound while pushing.
    const size_t indexBytes = list.indices.size() * sizeof(uint32_t);
    indexStream.Begin(indexBytes);
    const size_t indexBase = indexStream.Push(list.indices.data(), indexBytes);
    for (const DrawCommand2D& c : merged) {
        // The corner rounds down and the size up, so x = 10.4 with width 20.2 gives 10 and 21.
        // Negative sizes become 0, an empty clip, because glScissor rejects them with an error.
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(c.clipRect.x)),
                      static_cast<GLint>(std::floor(c.clipRect.y)),
                      std::max(0, static_cast<GLsizei>(std::ceil(c.clipRect.z))),
                      std::max(0, static_cast<GLsizei>(std::ceil(c.clipRect.w))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glActiveTexture(GL_TEXTURE3);
        // Id 0 means no texture; plain white stands in, so the same program serves textured and
        // untextured commands.
        glBindTexture(GL_TEXTURE_2D, c.secondTexture == 0 ? white : RendererTexture(c.secondTexture));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, c.texture == 0 ? white : RendererTexture(c.texture));
        glUniform1f(overlay.U("uAlphaTexture"), c.alphaTexture ? 1.0f : 0.0f);
        // The offset is in bytes from this list's place in the index stream: firstIndex 12 adds
        // 48.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(indexBase + static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
    }
}

GLDevice::GLDevice() : m(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as destroying it requires.
GLDevice::~GLDevice() = default;

bool GLDevice::Initialize() {
    return m->Init();
}

// Name 0 is never a framebuffer created by GL, so it marks that there is no shadow target.
bool GLDevice::CanDrawShadows() const {
    return m->shadowFbo != 0;
}

// Stores the frame's light and resets the state that later passes take for granted: default
// framebuffer, winding, depth test on and scissor off. Call it before any other drawing of the
// frame.
void GLDevice::BeginFrame(int width, int height, const FrameLight& light) {
    (void)width;
    (void)height;
    // The first frame finds framesEnded at 0 and skips this; the second finds 1 and warms up, once
    // in the device's lifetime.
    if (!m->warmed && m->framesEnded > 0) {
        // After the first frame is shown, before a level's first frame needs them all.
        m->WarmUp();
        m->warmed = true;
    }
    m->light = light;
    m->shadows = light.shadows;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside (left-handed world)
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void GLDevice::UploadBones(std::span<const Vector4> boneData) {
    m->UploadBones(boneData);
}

void GLDevice::DrawShadowPass(const Matrix4x4& lightViewProj, const PassLists& lists) {
    m->ShadowPass(lightViewProj, lists);
}

// Clears whatever framebuffer is bound. With the scissor off, as BeginFrame leaves it, the clear
// covers all of it, whatever the viewport.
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

// Undoes the overlay state, including a scissor left on by the last clipped command. Culling stays
// off here; SetMaterial and ShadowPass set it themselves.
void GLDevice::EndOverlays() {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Counts the frame, which lets the next BeginFrame warm up, and saves a screenshot when a path is
// given. The pixels come from the framebuffer bound at this point, so the finished picture must be
// in it.
void GLDevice::EndFrame(int width, int height, const std::string& screenshotPath) {
    glBindVertexArray(0);
    ++m->framesEnded;
    if (screenshotPath.empty())
        return;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows are packed without padding, matching the width * 4 bytes assumed below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<uint8_t> flipped(pixels.size());
    size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first, while the image is written top row first: with height 3,
    // row 0 moves to row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * row],
                    &pixels[static_cast<size_t>(y) * row], row);
    }
    // Every fourth byte from index 3 is alpha. Blending can leave it below 255, which would make
    // parts of the saved image see-through.
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    if (WritePng(screenshotPath, width, height, flipped.data())) {
        Log::Info("Screenshot saved to " + screenshotPath);
    } else {
        Log::Error("Screenshot: cannot write " + screenshotPath);
    }
}

}  // namespace engine::detail
