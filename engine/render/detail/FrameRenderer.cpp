/*
 * Runs a frame in a fixed order: light, bones and meshes are read once, then come the shadow map,
 * the cameras that draw into textures, the screen cameras and the 2D overlays. Texture cameras go
 * first, so the screen can show what they drew this frame. Each pass refills the same lists, hands
 * them to the device and counts them, so a device has to use or copy them before its call returns.
 * CurrentTargetSize follows the target being drawn and is zeroed at the end.
 */
#include "engine/render/detail/FrameRenderer.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/FrameTarget.h"

namespace engine::detail {

namespace {

// Measures the frame builder's own CPU work (this thread's CPU time, so preemption on a busy
// machine does not count) into an accumulator, when the device asks for it.
class PrepareTimer {
public:
    // A null m_Total means timing is off and the clock is never read. m_Start's initialiser reads
    // m_Total, so m_Total must stay declared first.
    PrepareTimer(const RenderDevice& device, double& total)
        : m_Total(device.TimesPreparation() ? &total : nullptr), m_Start(m_Total != nullptr ? Now() : 0.0) {}
    // The time is added when the scope closes, so the braces around the builder's calls keep the
    // device's work out of it. Several scopes add to one total.
    ~PrepareTimer() {
        if (m_Total != nullptr)
            *m_Total += Now() - m_Start;
    }

private:
    static double Now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // In milliseconds: 2 s and 500000 ns give 2000.5.
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }
    double* m_Total;
    double m_Start;
};

int64_t TrianglesOf(const Batch& b) {
    // The mesh pointer is untyped; skinned alone tells which type it is, so the two must be set
    // together.
    const size_t indices = b.skinned ? static_cast<const SkinnedMeshData*>(b.mesh)->indices.size()
                                     : static_cast<const MeshData*>(b.mesh)->indices.size();
    // The mesh's triangles times its instances: 36 indices drawn 10 times are 120 triangles.
    return static_cast<int64_t>(indices / 3) * static_cast<int64_t>(b.count);
}

void CountBatch(const Batch& b, RenderStats& stats) {
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += static_cast<int64_t>(b.count);
    stats.triangles += TrianglesOf(b);
}

void CountPass(const PassLists& lists, RenderStats& stats) {
    for (const Batch& b : lists.opaque)
        CountBatch(b, stats);
    for (const MergedBatch& b : lists.merged) {
        ++stats.drawCalls;
        ++stats.batches;
        stats.instances += static_cast<int64_t>(b.instances);
        // indexCount already spans all the merged meshes, so it is not multiplied by the
        // instances.
        stats.triangles += static_cast<int64_t>(b.indexCount / 3);
    }
}

void CountTransparent(const std::vector<TransparentItem>& items, RenderStats& stats) {
    for (const TransparentItem& item : items) {
        if (item.kind != ItemKind::Quads) {
            CountBatch(item.batch, stats);
            continue;
        }
        ++stats.drawCalls;
        ++stats.batches;
        // Six vertices a quad, three a triangle: 12 vertices count as 2 instances and 4 triangles.
        stats.instances += static_cast<int64_t>(item.vertexCount / 6);
        stats.triangles += static_cast<int64_t>(item.vertexCount / 3);
    }
}

}  // namespace

RenderStats FrameRenderer::Render(RenderDevice& device, int width, int height,
                                  const std::vector<std::function<void(DrawList2D&)>>& overlays,
                                  const std::string& screenshotPath) {
    RenderStats stats;
    // A size of zero or less becomes 1, so no later step sees an empty target.
    width = std::max(1, width);
    height = std::max(1, height);
    CurrentTargetSize() = {static_cast<float>(width), static_cast<float>(height)};

    const FrameLight light = FrameBuilder::ReadLight(device.CanDrawShadows());
    // The builder's counter runs on from frame to frame; the difference at the end is this frame's
    // share.
    const uint64_t rebuildsBefore = m_Builder.GetMergedRebuilds();
    device.BeginFrame(width, height, light);
    std::vector<Camera*> cameras = Camera::GetAllCameras();
    Camera* main = cameras.empty() ? nullptr : Camera::GetMain();
    // The shadow map follows the main camera, so without one there is no shadow pass.
    const bool shadowPass = light.shadows && main != nullptr;
    {
        PrepareTimer timer(device, stats.prepareMilliseconds);
        m_Builder.CollectBones();
        int seenLayers = 0;
        // The union of the masks: layers 0b001 and 0b100 give 0b101.
        for (const Camera* c : cameras)
            seenLayers |= c->GetCullingMask();
        m_Builder.CollectMeshes(seenLayers, shadowPass);
    }
    // Uploaded once, ahead of the passes, since they all draw from the same bone data.
    device.UploadBones(m_Builder.GetBoneData());

    if (cameras.empty()) {
        device.ClearScreen(width, height);
    } else {
        if (shadowPass) {
            Vector3 eye;
            Matrix4x4 lightViewProj;
            {
                PrepareTimer timer(device, stats.prepareMilliseconds);
                // Also fills eye, which the next call takes as the viewer's position, so it has to
                // come first.
                lightViewProj = FrameBuilder::ShadowViewProj(*main, light, eye);
                m_Builder.BuildBatches(m_Lists, nullptr, lightViewProj, eye, true);
            }
            device.DrawShadowPass(lightViewProj, m_Lists);
            CountPass(m_Lists, stats);
        }
        for (Camera* c : cameras) {
            if (c->GetTargetTexture().empty())
                continue;
            // A camera whose target can't be bound is skipped whole: nothing is built or counted
            // for it.
            if (!device.BindTarget(RenderTexture::GetTextureId(c->GetTargetTexture())))
                continue;
            // Render textures are square, so one number sets both sides. The screen's size is put
            // back before the screen cameras are drawn.
            CurrentTargetSize() = Vector2(static_cast<float>(RenderTexture::kSize));
            DrawCamera(device, *c, true, stats);
        }
        device.BindScreen(width, height);
        CurrentTargetSize() = {static_cast<float>(width), static_cast<float>(height)};
        for (Camera* c : cameras) {
            if (c->GetTargetTexture().empty())
                DrawCamera(device, *c, false, stats);
        }
    }
    m_Builder.EndFrame();
    stats.mergedMoved = static_cast<int64_t>(m_Builder.GetMergedRebuilds() - rebuildsBefore);
    DrawOverlays(device, width, height, overlays, stats);
    device.EndFrame(width, height, screenshotPath);
    CurrentTargetSize() = {0.0f, 0.0f};
    return stats;
}

void FrameRenderer::DrawCamera(RenderDevice& device, Camera& camera, bool toTexture, RenderStats& stats) {
    {
        PrepareTimer timer(device, stats.prepareMilliseconds);
        Matrix4x4 viewProj = camera.GetProjectionMatrix() * camera.GetViewMatrix();
        m_Builder.BuildBatches(m_Lists, &camera, viewProj, camera.GetTransform().GetPosition(), false);
        m_Builder.BuildQuads(m_Lists, camera);
        // Has to come last: it sorts the transparent meshes and the quads together, and both must
        // be in the list by then.
        m_Builder.SortTransparent(m_Lists, viewProj);
    }
    device.DrawCamera(camera, m_Lists, toTexture);
    CountPass(m_Lists, stats);
    // Counted after sorting, so items merged there count as one draw.
    CountTransparent(m_Lists.transparent, stats);
}

void FrameRenderer::DrawOverlays(RenderDevice& device, int width, int height,
                                 const std::vector<std::function<void(DrawList2D&)>>& overlays,
                                 RenderStats& stats) {
    if (overlays.empty())
        return;
    device.BeginOverlays(width, height);
    for (const auto& pass : overlays) {
        // One list serves all overlays; clearing it keeps an overlay from drawing the one before
        // it again.
        m_Overlay.Clear();
        pass(m_Overlay);
        if (m_Overlay.commands.empty() || m_Overlay.vertices.empty())
            continue;
        // Merging also marks the list's vertices, so it must run before the device gets the list.
        const std::vector<DrawCommand2D> merged = FrameBuilder::MergeOverlay(m_Overlay);
        device.DrawOverlay(m_Overlay, merged);
        // Overlays add to the draw calls and triangles, but not to batches or instances.
        for (const DrawCommand2D& c : merged) {
            ++stats.drawCalls;
            stats.triangles += c.indexCount / 3;
        }
    }
    device.EndOverlays();
}

}  // namespace engine::detail
