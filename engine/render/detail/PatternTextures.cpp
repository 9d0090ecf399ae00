#include "engine/render/detail/PatternTextures.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

bool IsPattern(const std::string& pattern) {
    return pattern == "fade" || pattern == "checker" || pattern == "stripes" || pattern == "arrows";
}

std::vector<uint8_t> PatternMask(const std::string& pattern, int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            float second = 0.0f;
            if (pattern == "fade") {
                // White at the top (small V) falling off to the second colour: the light dies
                // fast near the rim and slowly towards the bottom, as down a shaft.
                second = 1.0f - std::exp(-4.0f * v);
            } else if (pattern == "checker") {
                second = (u < 0.5f) != (v < 0.5f);
            } else if (pattern == "stripes") {
                second = std::fmod(u * 4.0f, 1.0f) < 0.5f;
            } else if (pattern == "arrows") {
                // Chevrons pointing along +V (up the texture, forward along a track).
                float chevron = std::fmod(v - std::abs(u - 0.5f) * 0.8f + 1.0f, 1.0f);
                second = chevron > 0.15f && chevron < 0.45f && std::abs(u - 0.5f) < 0.38f;
            }
            const auto level = static_cast<uint8_t>(std::lround(std::clamp(second, 0.0f, 1.0f) * 255.0f));
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            std::fill(px.begin() + static_cast<std::ptrdiff_t>(i),
                      px.begin() + static_cast<std::ptrdiff_t>(i + 4), level);
        }
    }
    return px;
}

}  // namespace engine::detail
