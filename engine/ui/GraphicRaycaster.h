// GraphicRaycaster: on a canvas, finds the graphics of that canvas under a screen point. Graphics
// facing away from the viewer are hit unless IgnoreReversedGraphics is on; BlockingMask names the
// layers whose 3D objects may block UI hits (kept for the game's set-up; screen-space UI draws
// over the 3D scene, so nothing blocks it).
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class Graphic;
class GameObject;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int canvasRank = 0;  // the canvas's place in draw order (higher draws above)
    int depth = 0;       // draw order within the canvas (higher draws above)
    Vector3 worldPosition{0.0f};
};

class GraphicRaycaster : public Behaviour {
    POLYPOD_COMPONENT(GraphicRaycaster)
public:
    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("IgnoreReversedGraphics", IgnoreReversedGraphics);
        v("BlockingMask", BlockingMask);
    }
    /// Appends the graphics under the point, each with canvasRank as given.
    void Raycast(const Vector2& screenPoint, int canvasRank, std::vector<RaycastResult>& out);

    bool IgnoreReversedGraphics = true;
    int BlockingMask = -1;
};

}  // namespace engine
