/*
 * Derives a canvas's scale from the screen-to-reference ratio of each axis, giving 1 when a size
 * is not positive and so has no usable logarithm.
 */
#include "engine/ui/CanvasScaler.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        return 1.0f;
    }
    const float logWidth = std::log2(screenWidth / ReferenceResolution.x);
    const float logHeight = std::log2(screenHeight / ReferenceResolution.y);
    if (MatchMode == ScreenMatchMode::Expand)
        return std::exp2(std::min(logWidth, logHeight));
    if (MatchMode == ScreenMatchMode::Shrink)
        return std::exp2(std::max(logWidth, logHeight));
    // Ratios 2 and 0.5 have logs 1 and -1; halfway is 0, a scale of 1, where a plain average would
    // give 1.25.
    return std::exp2(LerpUnclamped(logWidth, logHeight, Clamp01(MatchWidthOrHeight)));
}

}  // namespace engine
