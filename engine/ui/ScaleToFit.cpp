/*
 * Shrinks a rectangle through its Transform's local scale until it fits its parent. ComputeScale
 * works from unscaled layout sizes, so the scale Refresh writes does not feed back into the next
 * result.
 */
#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/LayoutFitters.h"

namespace engine {

using Fitters = detail::LayoutFitters<ScaleToFit>;

ScaleToFit::~ScaleToFit() {
    Fitters::Remove(this);
}

void ScaleToFit::OnEnable() {
    Fitters::Add(this);
}

void ScaleToFit::OnDisable() {
    Fitters::Remove(this);
}

float ScaleToFit::ComputeScale() const {
    const auto* rect = GetComponent<RectTransform>();
    const RectTransform* parent = rect ? rect->GetParentRect() : nullptr;
    if (parent == nullptr)
        return 1.0f;
    // The margin counts twice per axis, once for each side.
    const Vector2 mine = rect->GetRect().GetSize() + Vector2(2.0f * Margin);
    Vector2 room = parent->GetRect().GetSize();
    if (KeepInSafeArea) {
        const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
        const float scale = canvas ? std::max(1e-4f, canvas->GetScaleFactor()) : 1.0f;
        const ScreenInsets& in = Screen::GetSafeAreaInsets();
        // The larger of two opposite insets is taken from both sides: left 90 and right 0 at scale
        // 3 remove 60 units of width.
        room -= 2.0f *
                Vector2(static_cast<float>(std::max(in.left, in.right)),
                        static_cast<float>(std::max(in.top, in.bottom))) /
                scale;
    }
    if (mine.x <= 0.0f || mine.y <= 0.0f)
        return 1.0f;
    // The tighter axis decides: 400 by 300 in a room of 200 by 300 gives 0.5. The lower bound
    // keeps the scale positive even if the insets exceed the room.
    return std::clamp(std::min(room.x / mine.x, room.y / mine.y), 0.01f, 1.0f);
}

void ScaleToFit::Refresh() {
    const float s = ComputeScale();
    Transform& t = GetTransform();
    if (t.GetLocalScale() != Vector3(s, s, 1.0f))
        t.SetLocalScale({s, s, 1.0f});
}

void ScaleToFit::RefreshAll() {
    Fitters::RefreshAll();
}

}  // namespace engine
