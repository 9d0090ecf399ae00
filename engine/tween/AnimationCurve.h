// AnimationCurve: a float curve of keys with tangents (cubic Hermite between keys), used as a
// custom easing shape and listed in content as {"Keys": [{"Time", "Value", "InTangent", "OutTangent"}]}.
#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

struct Keyframe {
    float Time = 0;
    float Value = 0;
    /// Slopes (value per unit of time) arriving at and leaving the key.
    float InTangent = 0;
    float OutTangent = 0;

    void Visit(FieldVisitor& v) {
        v("Time", Time);
        v("Value", Value);
        v("InTangent", InTangent);
        v("OutTangent", OutTangent);
    }
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : Keys(std::move(keys)) {}

    /// From (t0, v0) to (t1, v1) with flat tangents at both ends: a slow start and a slow end.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    /// The value at time t; before the first key the first value, after the last the last value;
    /// 0 for an empty curve.
    float Evaluate(float t) const;
    /// Non-empty with strictly increasing key times; why not, in the text, when it is not.
    bool IsValid(std::string* why = nullptr) const;

    void Visit(FieldVisitor& v) { v("Keys", Keys); }

    /// In ascending time.
    std::vector<Keyframe> Keys;
};

}  // namespace engine
