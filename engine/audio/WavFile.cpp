/*
 * Converts between samples and the bytes of a WAV file. Both directions work on a string in
 * memory, and the file functions only add the disk access around it. Writing gives a fixed 44-byte
 * header and mono 16-bit data, while reading walks the chunks, skips unknown ones and stops at the
 * first data chunk.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Writes the lowest byte first, as WAV requires, whatever the machine's own byte order.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The caller must have checked that the bytes exist. The cast to unsigned char keeps bytes of 0x80
// and above from sign-extending into the higher ones.
uint32_t Get(const std::string& in, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

std::optional<WavData> Fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return std::nullopt;
}

}  // namespace

std::string EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // Counts all that follows the first 8 bytes: 100 samples are 200 data bytes, so 236 is stored
    // and the file is 244 bytes long.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<uint32_t>(sampleRate), 4);
    Put(out, static_cast<uint32_t>(sampleRate * 2), 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    out.reserve(out.size() + dataBytes);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put(out, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xffffu, 2);
    }
    return out;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = EncodeWav(samples, sampleRate);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::optional<WavData> DecodeWav(const std::string& in, std::string* error) {
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0)
        return Fail(error, "not a WAV file");
    int channels = 0, bits = 0, rate = 0;
    size_t at = 12;
    while (at + 8 <= in.size()) {
        const std::string id = in.substr(at, 4);
        const size_t size = Get(in, at + 4, 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the input, so the subtraction cannot wrap.
        if (size > in.size() - body)
            return Fail(error, "a chunk runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16 || Get(in, body, 2) != 1)
                return Fail(error, "not PCM");
            channels = static_cast<int>(Get(in, body + 2, 2));
            rate = static_cast<int>(Get(in, body + 4, 4));
            bits = static_cast<int>(Get(in, body + 14, 2));
        } else if (id == "data") {
            // The zeros set at the start also reject a data chunk that comes before its fmt chunk.
            if (bits != 16 || channels < 1 || channels > 2 || rate <= 0)
                return Fail(error, "only 16-bit mono or stereo PCM is read");
            WavData wav;
            wav.SampleRate = rate;
            const size_t frames = size / (2 * static_cast<size_t>(channels));
            wav.Samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<int16_t>(Get(in, body + (f * channels + c) * 2, 2));
                // The int sum holds two full-scale samples without overflow; left 100 and right
                // 201 give 150.
                wav.Samples[f] = static_cast<int16_t>(sum / channels);
            }
            return wav;
        }
        // Chunks are padded to an even length: after a 5-byte body the next chunk starts 6 bytes
        // on.
        at = body + size + (size & 1);
    }
    return Fail(error, "no data chunk");
}

std::optional<WavData> ReadWav(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, "no such file");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return DecodeWav(bytes.str(), error);
}

}  // namespace engine
