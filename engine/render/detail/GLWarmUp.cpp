// The GL device's warm-up: one draw of every program in the states the frames use, with geometry
// that covers no pixel. Drivers finish a program only at its first draw in a given state (the
// software ones compile it then), so without this the first frame of a level stalls on all of them
// at once while the loading panel's timers wait.
#include <algorithm>
#include <vector>

#include "engine/render/detail/GLDeviceImpl.h"

namespace engine::detail {

namespace {

const float kZeroMatrix[16] = {};

void UseWarmProgram(const Program& p) {
    glUseProgram(p.id);
    // A zero projection puts every vertex at the clip origin with w = 0: nothing is rasterised.
    glUniformMatrix4fv(glGetUniformLocation(p.id, "uViewProj"), 1, GL_FALSE, kZeroMatrix);
    glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uShadowMap"), 1);
    glUniform1i(glGetUniformLocation(p.id, "uBones"), 2);
    glUniform1i(glGetUniformLocation(p.id, "uTexture2"), 3);
}

}  // namespace

void GLDevice::Impl::WarmUp() {
    if (!EnsureScenePrograms())
        return;
    warmTriangle.vertices.resize(3);
    warmTriangle.indices = {0, 1, 2};
    warmTube.vertices.resize(3);
    warmTube.indices = {0, 1, 2};
    warmTube.boneCount = 1;
    GpuMesh& triangle = Upload(warmTriangle);
    GpuMesh& tube = Upload(warmTube);
    if (boneTextureRows == 0) {
        // The skinned programs sample the bone texture; it needs storage to be drawn with.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, boneTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBoneTextureWidth, 1, 0, GL_RGBA, GL_FLOAT, nullptr);
        boneTextureRows = 1;
        glActiveTexture(GL_TEXTURE0);
    }
    // Textures as they are made: materials' patterns (mipmapped, anisotropic where offered), files
    // (mipmapped), and the renderer's own (text atlases in one channel, render textures in four).
    const uint8_t pixels[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                255, 255, 255, 255, 255, 255, 255, 255};
    const GLuint patternLike = MakeMaterialTexture(2, 2, pixels, true);
    const GLuint fileLike = MakeMaterialTexture(2, 2, pixels, false);
    const GLuint atlasLike = MakeRendererTexture(2, 2, TextureFormat::R8, pixels);
    const GLuint targetLike = MakeRendererTexture(2, 2, TextureFormat::RGBA8, pixels);

    // Zeroed instances, quads and merged vertices in the layouts the real draws point at.
    const size_t bytes =
        3 * std::max({sizeof(MeshInstance), sizeof(SkinInstance), sizeof(QuadVertex), sizeof(MergedVertex)});
    const std::vector<uint8_t> zeros(bytes, 0);
    stream.Begin(bytes * 4);
    meshInstanceBase = stream.Push(zeros.data(), bytes);
    skinInstanceBase = stream.Push(zeros.data(), bytes);
    quadVertexBase = stream.Push(zeros.data(), bytes);
    const size_t mergedBase = stream.Push(zeros.data(), bytes);
    glBindVertexArray(mergedVao);
    PointMergedAttributes(mergedBase);
    const uint32_t indices[3] = {0, 1, 2};
    indexStream.Begin(sizeof(indices));
    mergedIndexBase = indexStream.Push(indices, sizeof(indices));
    glBindVertexArray(0);

    auto drawMesh = [&] {
        glBindVertexArray(triangle.vao);
        SetInstanceAttributes(false, 0);
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    };
    auto drawTube = [&] {
        glBindVertexArray(tube.vao);
        SetInstanceAttributes(true, 0);
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    };
    auto drawMerged = [&] {
        glBindVertexArray(mergedVao);
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttrib4f(4 + col, 0.0f, 0.0f, 0.0f, 0.0f);
        glVertexAttrib4f(9, 1.0f, 1.0f, 0.0f, 0.0f);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, reinterpret_cast<void*>(mergedIndexBase));
    };

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, boneTexture);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, white);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white);
    glEnable(GL_CULL_FACE);

    if (shadowFbo != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        UseWarmProgram(meshDepth);
        drawMesh();
        drawMerged();
        UseWarmProgram(skinnedDepth);
        drawTube();
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Cameras draw to the screen: its formats are part of what a driver compiles for.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const GLuint texture : {white, patternLike}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        UseWarmProgram(mesh);
        for (const bool cull : {true, false}) {
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            drawMesh();
            drawMerged();
        }
        glEnable(GL_CULL_FACE);
        UseWarmProgram(skinned);
        drawTube();
    }
    // Transparent items: see-through materials, then quads blended or added, with any texture.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, white);
    UseWarmProgram(mesh);
    drawMesh();
    UseWarmProgram(skinned);
    drawTube();
    UseWarmProgram(quad);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(quadVao);
    PointQuadAttributes(quadVertexBase);
    for (const bool additive : {false, true}) {
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const GLuint texture : {white, fileLike, atlasLike, targetLike}) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, white);
    glUseProgram(0);
    const GLuint made[] = {patternLike, fileLike, atlasLike, targetLike};
    glDeleteTextures(4, made);
}

}  // namespace engine::detail
