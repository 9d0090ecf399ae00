// The UI event system: each frame it casts the primary pointer into every canvas with a
// GraphicRaycaster, takes the topmost graphic (canvas draw order, then hierarchy order) and sends
// enter/exit, down, up, click and drag events to the handlers above it.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

class GameObject;

class EventSystem {
public:
    /// Pixels the pointer must move after going down before a drag begins (taps still click).
    static constexpr float kDragThreshold = 10.0f;

    /// Feeds the primary pointer for this frame (the Input phase does this from Input).
    static void ProcessPointer(const Vector2& position, bool pressed);
    /// Every graphic under the point, topmost first.
    static std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);
    /// The topmost object under the point that a raycaster hits, or nullptr.
    static GameObject* RaycastTopmost(const Vector2& screenPoint);
    /// True when the pointer was over a UI graphic in the last processed frame.
    static bool IsPointerOverGameObject();
    static GameObject* GetCurrentSelected();
    static void SetSelected(GameObject* object);
    /// When off, the frame hook sends no events (the tutorial can lock the UI).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    /// Drops pointer and selection state (Engine::Reset does this).
    static void Reset();
};

}  // namespace engine
