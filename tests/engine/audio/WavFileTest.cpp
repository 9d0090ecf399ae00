// WAV files: what the build writes reads back, and a damaged file is refused with a reason.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/WavFile.h"

namespace engine::testing {
namespace {

TEST(WavFileTest, WrittenSamplesReadBack) {
    std::vector<float> samples;
    for (int i = 0; i < 1000; ++i)
        samples.push_back(std::sin(static_cast<float>(i) * 0.05f) * 0.8f);
    // Full scale is 1, so this must become the largest 16-bit value and not wrap to a negative
    // one.
    samples.push_back(3.0f);  // clamped
    std::string error;
    const std::optional<WavData> wav = DecodeWav(EncodeWav(samples, 22050), &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->SampleRate, 22050);
    ASSERT_EQ(wav->Samples.size(), samples.size());
    // Leaves out the clamped last sample, which cannot match its input. The others may be off by
    // one 16-bit step from rounding.
    for (size_t i = 0; i + 1 < samples.size(); ++i)
        ASSERT_NEAR(wav->Samples[i] / 32767.0f, samples[i], 1.0f / 32767.0f) << i;
    EXPECT_EQ(wav->Samples.back(), 32767);
}

TEST(WavFileTest, DamagedFilesAreRefused) {
    // Each damaged file is a copy of this one with a single change, so the reason given must
    // belong to that change.
    const std::string good = EncodeWav({0.1f, 0.2f}, 44100);
    std::string stereo8 = good;
    stereo8[34] = 8;  // bits per sample
    std::string compressed = good;
    compressed[20] = 3;  // float format
    // Drops the last 16-bit sample while the header still declares two, so the data chunk claims
    // more bytes than remain.
    std::string truncated = good.substr(0, good.size() - 2);
    struct Case {
        std::string bytes;
        const char* why;
    };
    // The second text is a RIFF container of another kind, and the last case is cut off just
    // before the data chunk begins.
    for (const Case& c : {Case{"", "not a WAV"}, Case{"RIFF....AVI ", "not a WAV"}, Case{stereo8, "16-bit"},
                          Case{compressed, "not PCM"}, Case{truncated, "past the end"},
                          Case{good.substr(0, 36), "no data"}}) {
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, &error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ReadWav("/nonexistent/x.wav", &error));
    EXPECT_EQ(error, "no such file");
}

}  // namespace
}  // namespace engine::testing
