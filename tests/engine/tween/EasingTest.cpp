/*
 * Checks easing functions and keyed animation curves as plain functions of time, without running
 * an engine. The easing tests walk the Ease enum for end values and name parsing, then compare
 * chosen points with worked-out results. The curve tests cover interpolation between keys, the
 * values held outside them and which key lists count as valid.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

namespace engine {
namespace {

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on Linear being the first and InOutBounce the last enumerator; an ease placed outside
    // that range would go untested.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_NEAR(Easing::Evaluate(e, 0), 0.0f, 1e-3f);
        EXPECT_NEAR(Easing::Evaluate(e, 1), 1.0f, 1e-3f);
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(Easing::Parse(Easing::Name(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    // A misspelt name must be refused and leave the caller's value as it was.
    Ease untouched = Ease::OutQuad;
    EXPECT_FALSE(Easing::Parse("OutQaud", untouched));
    EXPECT_EQ(untouched, Ease::OutQuad);
}

TEST(EasingTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked out from the usual formulas: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, and OutExpo is 1 -
    // 2^-5 = 0.96875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InSine, 0.5f, 0.29289f},
        {Ease::OutSine, 0.5f, 0.70711f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.5f, 0.5f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(EasingTest, BackOvershootsAndUndershoots) {
    float outMax = 0;
    float inMin = 0;
    for (int i = 0; i <= 100; ++i) {
        float t = static_cast<float>(i) / 100;
        outMax = std::max(outMax, Easing::Evaluate(Ease::OutBack, t));
        inMin = std::min(inMin, Easing::Evaluate(Ease::InBack, t));
    }
    EXPECT_GT(outMax, 1.05f);
    EXPECT_LT(inMin, -0.05f);
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtBothEnds) {
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
    // Slow start and slow end: the slope near the ends is far below the average slope of 1.
    EXPECT_LT(c.Evaluate(0.05f) / 0.05f, 0.2f);
    // With flat ends the curve is 3t^2 - 2t^3, so 0.05 gives 0.00725, a slope of 0.145. The far
    // end mirrors it.
    EXPECT_LT((1 - c.Evaluate(0.95f)) / 0.05f, 0.2f);
    // Outside the keys the curve holds its end values.
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
}

TEST(AnimationCurveTest, HermiteUsesTangentsBetweenKeys) {
    // A straight line written with tangents equal to its slope stays straight.
    AnimationCurve line = AnimationCurve::Linear(0, 1, 2, 5);
    for (float t : {0.25f, 0.5f, 1.0f, 1.5f})
        EXPECT_NEAR(line.Evaluate(t), 1 + 2 * t, 1e-5f);
    // Three keys: the middle key's value is hit exactly.
    AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 0, 0, 0}});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 2);
    // 0.4 is 80 % of the way to the middle key, which gives 0.896 * 2 = 1.79.
    EXPECT_GT(bump.Evaluate(0.4f), 1.5f);
    std::string why;
    // Two keys at the same time leave no span to interpolate over.
    EXPECT_FALSE(AnimationCurve({{0, 0, 0, 0}, {0, 1, 0, 0}}).IsValid(&why));
    EXPECT_FALSE(AnimationCurve().IsValid());
    EXPECT_TRUE(bump.IsValid());
}

}  // namespace
}  // namespace engine
