// Canvas: the root of a UI tree drawn in screen space (world units are screen pixels; a UI camera
// object may be named for conversions). Nested canvases inherit their parent's sorting order
// unless they override it; higher orders draw above and take the pointer first.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

class Canvas final : public Behaviour {
    POLYPOD_COMPONENT(Canvas)
public:
    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool value) { m_OverrideSorting = value; }
    /// The order it draws by: its own for a root canvas or with override sorting, else its parent's.
    int GetEffectiveSortingOrder() const;
    GameObject* GetWorldCamera() const { return m_Camera.Get(); }
    void SetWorldCamera(GameObject* camera) { m_Camera = camera; }

    /// The nearest canvas above this one, or nullptr for a root canvas.
    Canvas* GetParentCanvas() const;
    bool IsRootCanvas() const { return GetParentCanvas() == nullptr; }
    /// Screen pixels per canvas unit (from a CanvasScaler on the root canvas, else 1).
    float GetScaleFactor() const;
    /// Sizes and places a root canvas over the screen (a nested canvas does nothing).
    void FitToScreen();
    uint64_t GetEnableSerial() const { return m_EnableSerial; }

private:
    int m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    Ref<GameObject> m_Camera;
    uint64_t m_EnableSerial = 0;
};

}  // namespace engine
