#include "engine/render/detail/PatternTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace engine::detail {

std::vector<uint8_t> PatternPixels(const Material& m, int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    auto put = [&](int x, int y, float second) {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
        Color c = Lerp(Color::White(), m.patternColor, second);
        px[i] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
        px[i + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
        px[i + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
        px[i + 3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            float second = 0.0f;
            if (m.pattern == "fade") {
                // White at the top (small V) falling off to the second colour: the light dies
                // fast near the rim and slowly towards the bottom, as down a shaft.
                second = 1.0f - std::exp(-4.0f * v);
            } else if (m.pattern == "checker") {
                second = (u < 0.5f) != (v < 0.5f);
            } else if (m.pattern == "stripes") {
                second = std::fmod(u * 4.0f, 1.0f) < 0.5f;
            } else if (m.pattern == "arrows") {
                // Chevrons pointing along +V (up the texture, forward along a track).
                float chevron = std::fmod(v - std::abs(u - 0.5f) * 0.8f + 1.0f, 1.0f);
                second = chevron > 0.15f && chevron < 0.45f && std::abs(u - 0.5f) < 0.38f;
            }
            put(x, y, second);  // bool cases convert to 0 or 1
        }
    }
    return px;
}

// Measures the renderer's own CPU work (this thread's CPU time, so preemption on a busy

}  // namespace engine::detail
