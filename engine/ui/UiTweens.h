// Tween shortcuts on UI parts. Each tween targets the part, so KillTweens / CompleteTweens find it
// and it dies silently with it.
#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;
class Image;
class RectTransform;
class ScrollRect;

/// The alpha of an image's or a text's colour.
Tween DOFade(Graphic& graphic, float endAlpha, float duration);
Tween DOColor(Graphic& graphic, const Color& end, float duration);
Tween DOFillAmount(Image& image, float end, float duration);
Tween DOAnchorPos(RectTransform& rect, const Vector2& end, float duration);
Tween DOVerticalNormalizedPos(ScrollRect& scroll, float end, float duration);

}  // namespace engine
