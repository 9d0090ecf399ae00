/*
 * Keeps an enabled canvas registered with UiSystem and fits a root canvas to the screen. Inherited
 * sorting order and scale are not cached: a query walks up the transforms through GetParentCanvas,
 * so reparenting or disabling a canvas shows at the next query. OnEnable registers first and then
 * fits; a later change of screen size needs another FitToScreen call.
 */
#include "engine/ui/Canvas.h"
#include "engine/core/GameObject.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("SortingOrder", m_SortingOrder);
    v("OverrideSorting", m_OverrideSorting);
    v("Camera", m_Camera);
}

void Canvas::OnEnable() {
    m_EnableSerial = UiSystem::NextSerial();
    UiSystem::AddCanvas(this);
    FitToScreen();
}

void Canvas::OnDisable() {
    UiSystem::RemoveCanvas(this);
}

Canvas* Canvas::GetParentCanvas() const {
    for (Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent()) {
        // A disabled canvas is passed over, so the canvases below it inherit from the next one up.
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c != nullptr && c->GetEnabled())
            return c;
    }
    return nullptr;
}

int Canvas::GetEffectiveSortingOrder() const {
    if (m_OverrideSorting)
        return m_SortingOrder;
    // With root order 5, a nested canvas set to 9 without override yields 5.
    const Canvas* parent = GetParentCanvas();
    return parent ? parent->GetEffectiveSortingOrder() : m_SortingOrder;
}

float Canvas::GetScaleFactor() const {
    const Canvas* root = this;
    // Climbs to the outermost canvas; a scaler on a nested one has no effect here.
    while (const Canvas* p = root->GetParentCanvas())
        root = p;
    const auto* scaler = root->GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->GetEnabled())
        return 1.0f;
    return scaler->ComputeScaleFactor(static_cast<float>(Screen::GetWidth()),
                                      static_cast<float>(Screen::GetHeight()));
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas())
        return;
    auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr)
        rect = GetGameObject().AddComponent<RectTransform>();
    const float w = static_cast<float>(Screen::GetWidth()), h = static_cast<float>(Screen::GetHeight());
    const float scale = GetScaleFactor();
    // At 2160 x 3840 pixels and scale 2 the rect is 1080 x 1920 units, and the local scale set
    // below stretches it back over the whole screen.
    const Vector2 size{w / scale, h / scale};
    if (rect->GetSizeDelta() != size || rect->GetPivot() != Vector2(0.5f) ||
        rect->GetAnchorMin() != Vector2(0.5f) || rect->GetAnchorMax() != Vector2(0.5f)) {
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(size);
    }
    Transform& t = GetTransform();
    const Vector3 position{w * 0.5f, h * 0.5f, 0.0f};
    if (t.GetPosition() != position)
        t.SetPosition(position);
    if (t.GetLocalScale() != Vector3(scale))
        t.SetLocalScale(Vector3(scale));
    if (t.GetRotation() != Identity())
        t.SetRotation(Identity());
}

}  // namespace engine
