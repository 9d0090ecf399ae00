#include "engine/ui/ScaleToFit.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<ScaleToFit*>& Live() {
    static std::vector<ScaleToFit*> live;
    return live;
}
}  // namespace

ScaleToFit::~ScaleToFit() {
    std::erase(Live(), this);
}

void ScaleToFit::OnEnable() {
    if (std::find(Live().begin(), Live().end(), this) == Live().end())
        Live().push_back(this);
}

void ScaleToFit::OnDisable() {
    std::erase(Live(), this);
}

float ScaleToFit::ComputeScale() const {
    const auto* rect = GetComponent<RectTransform>();
    const RectTransform* parent = rect ? rect->GetParentRect() : nullptr;
    if (parent == nullptr)
        return 1.0f;
    const Vector2 mine = rect->GetRect().GetSize() + Vector2(2.0f * Margin);
    Vector2 room = parent->GetRect().GetSize();
    if (KeepInSafeArea) {
        const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
        const float scale = canvas ? std::max(1e-4f, canvas->GetScaleFactor()) : 1.0f;
        const ScreenInsets& in = Screen::GetSafeAreaInsets();
        room -= 2.0f *
                Vector2(static_cast<float>(std::max(in.left, in.right)),
                        static_cast<float>(std::max(in.top, in.bottom))) /
                scale;
    }
    if (mine.x <= 0.0f || mine.y <= 0.0f)
        return 1.0f;
    return std::clamp(std::min(room.x / mine.x, room.y / mine.y), 0.01f, 1.0f);
}

void ScaleToFit::Refresh() {
    const float s = ComputeScale();
    Transform& t = GetTransform();
    if (t.GetLocalScale() != Vector3(s, s, 1.0f))
        t.SetLocalScale({s, s, 1.0f});
}

void ScaleToFit::RefreshAll() {
    const std::vector<ScaleToFit*> live = Live();
    for (ScaleToFit* fit : live) {
        if (fit->IsActiveAndEnabled())
            fit->Refresh();
    }
}

}  // namespace engine
