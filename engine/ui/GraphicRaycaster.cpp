/*
 * Walks the graphics of the canvas on the same object and appends a result for each one that
 * passes the target, clip, facing and rectangle tests; out is never cleared here.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void GraphicRaycaster::Raycast(const Vector2& p, int canvasRank, std::vector<RaycastResult>& out) {
    auto* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled())
        return;
    int depth = 0;
    UiSystem::ForEachGraphic(*canvas, [&](Graphic& g, const Vector4& clip, bool clipped) {
        // Counted before the tests, so depth is the place in the walk even when earlier graphics
        // are skipped.
        ++depth;
        if (!g.GetRaycastTarget())
            return;
        const RectTransform* rt = g.GetRectTransform();
        if (rt == nullptr)
            return;
        if (clipped && (p.x < clip.x || p.y < clip.y || p.x > clip.x + clip.z || p.y > clip.y + clip.w))
            return;
        // A graphic turned 180 degrees about y has a forward z of -1 and is skipped, as is one
        // seen edge-on at 0.
        if (IgnoreReversedGraphics && (g.GetTransform().GetRotation() * Vec3::Forward()).z <= 0)
            return;
        auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, p);
        if (!world)
            return;
        // Back to local space, so a rotated or scaled rectangle is tested along its own axes.
        const Vector3 local = rt->GetTransform().InverseTransformPoint(*world);
        if (!rt->GetRect().Contains({local.x, local.y}))
            return;
        out.push_back({&g, &g.GetGameObject(), canvasRank, depth, *world});
    });
}

}  // namespace engine
