// The web build's floating-point charconv stand-in must write and read exactly what the standard
// library does, or saves written in the browser would differ from the desktop's.
#include "web/compat/FloatCharconv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Holds polypod_compat's ToChars and FromChars against std::to_chars and std::from_chars, which
// serve as the reference. Standard and Fallback turn the same value into text through one or the
// other, and FromBits makes values from raw bit patterns. The tests compare the texts for chosen
// and random values, then the reading of good and bad input, a write and read back, and a full
// buffer. The standard library used for the build must itself support floating-point charconv.
template <class T>
std::string Standard(T value) {
    char text[128];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    EXPECT_EQ(ec, std::errc{});
    return std::string(text, end);
}

// Mirrors Standard with the same buffer size, so a difference in the text comes from the
// conversion. The check is EXPECT because gtest's ASSERT macros need a function returning void.
template <class T>
std::string Fallback(T value) {
    char text[128];
    auto [end, ec] = polypod_compat::ToChars(text, text + sizeof text, value);
    EXPECT_EQ(ec, std::errc{});
    // The text has no terminating zero, so its length comes from the end pointer.
    return std::string(text, end);
}

// Copies the bits instead of converting the number: 0x3f800000 becomes 1.0f, not 1065353216. Bits
// must be as wide as T, since sizeof value bytes are read from it.
template <class T, class Bits>
T FromBits(Bits bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(FloatCharconvTest, WritesTheStandardTextForEveryKindOfValue) {
    // Includes both zeros, whose texts differ by the sign, the largest float, the smallest normal
    // one (1.17549435e-38f) and the smallest subnormal (1e-45f).
    const float floats[] = {0.0f,
                            -0.0f,
                            0.2f,
                            1.0f,
                            10.0f,
                            100.0f,
                            123456.0f,
                            1e7f,
                            1.5e10f,
                            3.4028235e38f,
                            1e-5f,
                            0.001f,
                            1.17549435e-38f,
                            1e-45f,
                            -2.5f,
                            0.1f + 0.2f,
                            16777216.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float f : floats)
        EXPECT_EQ(Fallback(f), Standard(f));
    const double doubles[] = {
        0.1,   0.3,       1e21, 1e22, 123456789012345680.0, 5e-324, 1.7976931348623157e308,
        -1e-7, 1234.5678, 1e15, 1e16};
    for (double d : doubles)
        EXPECT_EQ(Fallback(d), Standard(d));
}

TEST(FloatCharconvTest, MatchesTheStandardOverRandomBitPatterns) {
    // The fixed seed gives the same patterns on every run, so a mismatch can be reproduced.
    std::mt19937_64 rng(24);
    int floatMismatches = 0, doubleMismatches = 0;
    for (int i = 0; i < 100000; ++i) {
        const float f = FromBits<float>(static_cast<uint32_t>(rng()));
        // The counter rises only on a mismatch, and goes on rising after the fifth. With seven
        // mismatches five are printed and the total below still says 7.
        if (!std::isnan(f) && Fallback(f) != Standard(f) && ++floatMismatches <= 5)
            ADD_FAILURE() << Standard(f) << " written as " << Fallback(f);
        const double d = FromBits<double>(static_cast<uint64_t>(rng()));
        if (!std::isnan(d) && Fallback(d) != Standard(d) && ++doubleMismatches <= 5)
            ADD_FAILURE() << Standard(d) << " written as " << Fallback(d);
    }
    EXPECT_EQ(floatMismatches, 0);
    EXPECT_EQ(doubleMismatches, 0);
}

TEST(FloatCharconvTest, ReadsWhatTheStandardReadsAndStopsWhereItStops) {
    // Many of these stop early or fail: "1e" reads 1 and leaves the e, "0x1p3" reads 0 and stops
    // at the x, and "+1" and " 1" are refused.
    const char* texts[] = {"1.5",     "-0.25", ".5",    "5.",     "1e3",   "1E-3", "1e",        "1e+",
                           "+1",      " 1",    "",      "-",      "abc",   "inf",  "-Infinity", "nan",
                           "nan(x1)", "0x1p3", "1e400", "1e-400", "12abc", "007",  "1.2.3",     "--1"};
    for (const char* text : texts) {
        const char* last = text + std::strlen(text);
        double standard = -7.0, fallback = -7.0;
        auto s = std::from_chars(text, last, standard);
        auto f = polypod_compat::FromChars(text, last, fallback);
        EXPECT_EQ(f.ec, s.ec) << '"' << text << '"';
        EXPECT_EQ(f.ptr - text, s.ptr - text) << '"' << text << '"';
        // Values are compared only after a successful read, and NaN is left out because it never
        // equals itself.
        if (s.ec == std::errc{} && !std::isnan(standard)) {
            EXPECT_EQ(fallback, standard) << '"' << text << '"';
        }
        // Read again as float, which has its own range and rounding.
        float standardF = -7.0f, fallbackF = -7.0f;
        auto sf = std::from_chars(text, last, standardF);
        auto ff = polypod_compat::FromChars(text, last, fallbackF);
        EXPECT_EQ(ff.ec, sf.ec) << '"' << text << "\" as float";
        if (sf.ec == std::errc{} && !std::isnan(standardF)) {
            EXPECT_EQ(fallbackF, standardF) << '"' << text << "\" as float";
        }
    }
}

TEST(FloatCharconvTest, RoundTripsEveryFloatItWrites) {
    std::mt19937 rng(7);
    for (int i = 0; i < 50000; ++i) {
        const float f = FromBits<float>(static_cast<uint32_t>(rng()));
        // Infinities and NaN are skipped; the round trip is about finite values.
        if (!std::isfinite(f))
            continue;
        const std::string text = Fallback(f);
        float back = 0;
        auto r = polypod_compat::FromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc{}) << text;
        ASSERT_EQ(back, f) << text;
    }
}

TEST(FloatCharconvTest, ReportsATooSmallBuffer) {
    char text[4];
    // "123.456" needs seven characters and the buffer has four. As in the standard, the failure
    // returns the end of the buffer as ptr.
    auto r = polypod_compat::ToChars(text, text + sizeof text, 123.456f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, text + sizeof text);
}

}  // namespace
