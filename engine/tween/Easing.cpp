/*
 * Computes easing shapes and maps them to and from their names. Evaluate picks a formula by enum
 * value, with the longer bounce and elastic shapes in helpers; Parse and Name search the same
 * table. Progress t is expected to run from 0 to 1 and is not clamped in general, and the results
 * of some shapes leave that range on the way.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// InOutBack squeezes each swing into half the time and height, so it uses a larger overshoot
// factor.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas of the same steepness. Since n is d squared, each reaches 1 at its joins: at t =
// 1 / d the first gives n / (d * d) = 1. The later ones dip to 0.75, 0.9375 and 0.984375 at their
// middles, so changing one constant alone opens a jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    // The ends are returned directly because the decaying power never reaches 0: 2^-10 is still
    // about 0.001.
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    // A quarter period of phase puts the sine at -1 when the shifted t is 0, so the curve arrives
    // at exactly 1.
    constexpr float s = kElasticPeriod / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / kElasticPeriod);
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    constexpr float s = kElasticPeriod / 4;
    // Here the same phase gives -1 + 1 = 0 at the start.
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / kElasticPeriod) + 1;
}

struct Named {
    const char* name;
    Ease ease;
};

// Parse and Name both depend on this table, so a new Ease needs an entry here as well as a case in
// Evaluate.
constexpr Named kNames[] = {
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The second half is the first turned about (0.5, 0.5), as in the other InOut power
            // shapes. Their factors 2, 4, 8 and 16 make both halves meet at 0.5, for example 4 *
            // 0.5^3 = 0.5.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f)
                return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f)
                return 8 * t * t * t * t;
            float u = 1 - t;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1 - t;
            return 1 - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f)
                return 16 * t * t * t * t * t;
            float u = 1 - t;
            return 1 - 16 * u * u * u * u * u;
        }
        case Ease::InExpo:
            // Without the check the start would be 2^-10 instead of 0.
            return t <= 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1)
                return t <= 0 ? 0.0f : 1.0f;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InBack:
            // Negative until t reaches kBack / (kBack + 1), about 0.63: at 0.5 it is about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            // u runs from 0 to 2, and the second half shifts it to -1 to 0.
            float u = 2 * t;
            if (u < 1)
                return 0.5f * (u * u * ((kBackInOut + 1) * u - kBackInOut));
            u -= 2;
            return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
        }
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            // Each half runs a full shape at double speed and half height; both give 0.5 at t =
            // 0.5.
            return t < 0.5f ? 0.5f * InElastic(2 * t) : 0.5f + 0.5f * OutElastic(2 * t - 1);
        case Ease::InBounce:
            // Out played backwards and upside down, so the small bounces come first.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f + 0.5f * OutBounce(2 * t - 1);
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

// The match is exact and case-sensitive; out keeps its value when the name is unknown.
bool Easing::Parse(std::string_view name, Ease& out) {
    for (const Named& n : kNames) {
        if (name == n.name) {
            out = n.ease;
            return true;
        }
    }
    return false;
}

// The returned pointer is a string literal, valid for the whole run. A value without a table entry
// gives "Linear", matching Evaluate's fallback.
const char* Easing::Name(Ease ease) {
    for (const Named& n : kNames) {
        if (n.ease == ease)
            return n.name;
    }
    return "Linear";
}

}  // namespace engine
