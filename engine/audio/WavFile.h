// WavFile: 16-bit PCM WAV reading and writing for the rendered sounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    int SampleRate = 0;
    /// Mono samples (stereo files are mixed down).
    std::vector<int16_t> Samples;
};

/// Samples (-1..1, clamped) as a mono 16-bit file; false when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);
/// The same bytes WriteWav writes, for comparing a file with its source.
std::string EncodeWav(const std::vector<float>& samples, int sampleRate);
/// Nothing, with the reason in error, for a missing file or one that is not 16-bit PCM.
std::optional<WavData> ReadWav(const std::string& path, std::string* error);
std::optional<WavData> DecodeWav(const std::string& bytes, std::string* error);

}  // namespace engine
