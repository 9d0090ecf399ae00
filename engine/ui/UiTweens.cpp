/*
 * Builds tweens from a getter and a setter for one property of a UI part. The lambdas hold a Ref
 * rather than the bare reference, so after the part is destroyed the getter returns a fallback
 * value and the setter does nothing.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

Tween DOFade(Graphic& graphic, float endAlpha, float duration) {
    Ref<Graphic> g(&graphic);
    return Tween::To([g] { return g ? g->GetAlpha() : 0.0f; },
                     [g](float a) {
                         if (g)
                             g->SetAlpha(a);
                     },
                     endAlpha, duration)
        .SetTarget(&graphic);
}

// Animates the whole colour, alpha included, so a DOFade running on the same graphic writes the
// same alpha and the later write in a frame wins.
Tween DOColor(Graphic& graphic, const Color& end, float duration) {
    Ref<Graphic> g(&graphic);
    return Tween::To([g] { return g ? g->GetColor() : Color::Clear(); },
                     [g](Color c) {
                         if (g)
                             g->SetColor(c);
                     },
                     end, duration)
        .SetTarget(&graphic);
}

// The end is clamped to 0..1 before the tween starts, so asking for 1.5 animates towards 1 over
// the full duration.
Tween DOFillAmount(Image& image, float end, float duration) {
    Ref<Image> i(&image);
    return Tween::To([i] { return i ? i->GetFillAmount() : 0.0f; },
                     [i](float f) {
                         if (i)
                             i->SetFillAmount(f);
                     },
                     Clamp01(end), duration)
        .SetTarget(&image);
}

Tween DOAnchorPos(RectTransform& rect, const Vector2& end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tween::To([r] { return r ? r->GetAnchoredPosition() : Vector2(0.0f); },
                     [r](Vector2 p) {
                         if (r)
                             r->SetAnchoredPosition(p);
                     },
                     end, duration)
        .SetTarget(&rect);
}

// Unlike DOFillAmount, the end is passed on without clamping here.
Tween DOVerticalNormalizedPos(ScrollRect& scroll, float end, float duration) {
    Ref<ScrollRect> s(&scroll);
    return Tween::To([s] { return s ? s->GetVerticalNormalizedPosition() : 0.0f; },
                     [s](float v) {
                         if (s)
                             s->SetVerticalNormalizedPosition(v);
                     },
                     end, duration)
        .SetTarget(&scroll);
}

}  // namespace engine
