// Easing functions: the shapes a tween's progress can follow, and their names in content.
#pragma once

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    /// The eased progress for t in [0, 1]; 0 at 0 and 1 at 1 for every ease (Back and Elastic
    /// overshoot in between).
    static float Evaluate(Ease ease, float t);
    /// The ease named as in the enum ("OutQuad"); false when no ease has that name.
    static bool Parse(std::string_view name, Ease& out);
    static const char* Name(Ease ease);
};

}  // namespace engine
