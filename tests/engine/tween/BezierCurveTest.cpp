#include <gtest/gtest.h>

#include "engine/math/BezierCurve.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

double Binomial(int n, int k) {
    double r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

// The Bernstein form: sum of C(n, i) (1 - t)^(n - i) t^i P_i.
Vector3 ClosedForm(const std::vector<Vector3>& p, double t) {
    const int n = static_cast<int>(p.size()) - 1;
    glm::dvec3 sum(0.0);
    for (int i = 0; i <= n; ++i) {
        sum +=
            Binomial(n, i) * std::pow(1 - t, n - i) * std::pow(t, i) * glm::dvec3(p[static_cast<size_t>(i)]);
    }
    return Vector3(sum);
}

TEST(BezierCurveTest, DeCasteljauMatchesTheClosedFormInsideAndOutsideZeroToOne) {
    const std::vector<std::vector<Vector3>> curves = {
        {{0, 0, 0}, {1, 3, 2}, {2, 0, -1}},                       // quadratic
        {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, -1}},            // cubic
        {{0, 0, 0}, {0, 3, 1}, {2, 4, 2}, {4, 3, 1}, {5, 0, 0}},  // degree 4, as a tentacle
    };
    const float ts[] = {-0.5f, 0.0f, 0.25f, 0.5f, 0.8f, 1.0f, 1.5f};
    for (const auto& points : curves) {
        BezierCurve curve(points);
        for (float t : ts) {
            SCOPED_TRACE(::testing::Message() << points.size() << " points, t=" << t);
            ExpectNear(curve.Evaluate(t), ClosedForm(points, t), 1e-4f);
        }
        EXPECT_EQ(curve.GetPoints(), points);  // evaluation leaves the points alone
    }
    // The cubic's closed form written out, so the reference itself is checked once.
    const auto& q = curves[1];
    const float t = 1.5f, u = 1 - t;
    Vector3 cubic = u * u * u * q[0] + 3 * u * u * t * q[1] + 3 * u * t * t * q[2] + t * t * t * q[3];
    ExpectNear(BezierCurve(q).Evaluate(t), cubic, 1e-4f);
}

TEST(BezierCurveTest, EndpointsDegenerateCurvesAndLongChains) {
    BezierCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), Vector3(0.0f));
    BezierCurve single(std::vector<Vector3>{{1, 2, 3}});
    EXPECT_EQ(single.Evaluate(7), Vector3(1, 2, 3));
    // A whip's 17 points and a chain longer than the inline buffer.
    for (int m : {17, 40}) {
        std::vector<Vector3> points;
        for (int i = 0; i < m; ++i)
            points.emplace_back(static_cast<float>(i), std::sin(static_cast<float>(i)), 0);
        BezierCurve curve(points);
        ExpectNear(curve.Evaluate(0), points.front(), 1e-5f);
        ExpectNear(curve.Evaluate(1), points.back(), 1e-3f);
        ExpectNear(curve.Evaluate(0.37f), ClosedForm(points, 0.37), 1e-3f);
    }
    // Rewriting a point in place changes the curve.
    BezierCurve line(std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}});
    line[1] = {0, 4, 0};
    ExpectNear(line.Evaluate(0.5f), {0, 2, 0}, 1e-6f);
}

// A tentacle lays its bones at even steps along a five-point curve; the batch must give the very
// floats one-at-a-time evaluation gives, or the bones and everything read from them would drift.
TEST(BezierCurveTest, EvaluateStepsGivesEvaluateToTheBit) {
    const std::vector<Vector3> points = {{0.1f, 1.3f, -2.0f}, {0.7f, 2.9f, 1.1f},  {-1.4f, 0.2f, 3.3f},
                                         {2.2f, -0.6f, 0.4f}, {0.9f, 1.7f, -0.8f}, {3.0f, 0.0f, 1.0f}};
    for (size_t count : {0u, 1u, 3u, 5u, 6u}) {
        const BezierCurve curve(
            std::vector<Vector3>(points.begin(), points.begin() + static_cast<long>(count)));
        for (size_t n : {1u, 3u, 4u, 16u, 17u}) {
            for (float step : {1.0f / 15.0f, 0.37f / 16.0f, -0.1f}) {
                std::vector<Vector3> out(n, Vector3(99.0f));
                curve.EvaluateSteps(step, n, out.data());
                for (size_t i = 0; i < n; ++i)
                    EXPECT_EQ(out[i], curve.Evaluate(step * static_cast<float>(i)))
                        << count << " points, " << n << " steps of " << step << ", step " << i;
            }
        }
    }
}

}  // namespace
}  // namespace engine
