/*
 * Renders authored voices as mono float samples. Each sample passes through the same chain of
 * pitch, oscillator, low-pass, high-pass, envelope and gain, and is added to what the buffer
 * already holds. An effect is its layers mixed from offset 0 into one buffer, and only the
 * finished sum is held to the peak limit. Nothing is kept between calls, and the noise starts from
 * the same seed for each voice.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Oscillator(SynthWave wave, double phase, float duty, uint32_t& noiseState, double& noiseValue,
                  bool newCycle) {
    const double f = phase - std::floor(phase);
    switch (wave) {
        case SynthWave::Sine:
            return std::sin(kTwoPi * f);
        case SynthWave::Square:
            return f < duty ? 1.0 : -1.0;
        case SynthWave::Saw:
            return 2.0 * f - 1.0;
        case SynthWave::Triangle:
            return 1.0 - 4.0 * std::fabs(f - 0.5);
        case SynthWave::Noise:
            // Sample-and-hold noise: a new value each cycle, so the pitch colours the noise.
            if (newCycle) {
                noiseState = noiseState * 1664525u + 1013904223u;
                // The top 24 bits give 0 to 16777215; dividing by 8388608 and subtracting 1 maps
                // them to -1 up to just under 1.
                noiseValue = static_cast<double>(noiseState >> 8) / static_cast<double>(1u << 23) - 1.0;
            }
            return noiseValue;
    }
    return 0;
}

// Takes off one stage at a time, so each test sees time relative to its own stage. The strict
// comparisons skip a zero-length attack or sustain before its division. With Punch 0.5 the sustain
// falls from 1.5 to 1, and halfway through the decay the level is 0.25.
double Envelope(const SynthVoice& v, double t) {
    if (t < v.Attack)
        return t / v.Attack;
    t -= v.Attack;
    if (t < v.Sustain)
        return 1.0 + v.Punch * (1.0 - t / v.Sustain);
    t -= v.Sustain;
    if (v.Decay <= 0 || t >= v.Decay)
        return 0;
    const double x = 1.0 - t / v.Decay;
    return x * x;  // a quick, natural-sounding fall
}

double OnePoleCoefficient(float cornerHz, int sampleRate) {
    return 1.0 - std::exp(-kTwoPi * cornerHz / sampleRate);
}

}  // namespace

void MixVoice(const SynthVoice& v, int sampleRate, std::vector<float>& out, size_t offset, bool wrap) {
    const size_t length = static_cast<size_t>(std::ceil(v.GetDuration() * sampleRate));
    const size_t start = offset + static_cast<size_t>(std::lround(v.Delay * sampleRate));
    // Only a mix without wrap grows the buffer. With wrap the caller must size it first, since its
    // length is the loop length.
    if (!wrap && out.size() < start + length)
        out.resize(start + length, 0.0f);
    if (out.empty())
        return;
    // The log of the pitch ratio makes equal times give equal ratios: 440 to 880 Hz passes about
    // 622 Hz halfway.
    const double sweep = v.FreqEnd > 0 && v.Freq > 0 ? std::log(v.FreqEnd / v.Freq) : 0.0;
    const double duration = v.GetDuration();
    const double lowA = v.Lowpass > 0 ? OnePoleCoefficient(v.Lowpass, sampleRate) : 1.0;
    const double highA = v.Highpass > 0 ? OnePoleCoefficient(v.Highpass, sampleRate) : 0.0;
    uint32_t noiseState = 0x9e3779b9u;
    double noiseValue = 0, phase = 0, low = 0, high = 0;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double freq = v.Freq * std::exp(sweep * t / duration);
        if (v.ArpRatio != 1.0f && v.ArpTime > 0 && t >= v.ArpTime)
            freq *= v.ArpRatio;
        if (v.VibratoDepth > 0)
            freq *= std::exp2(v.VibratoDepth / 12.0 * std::sin(kTwoPi * v.VibratoRate * t));
        const double before = phase;
        phase += freq / sampleRate;
        // At zero frequency the phase stands still, so noise draws a new value on every sample
        // instead.
        const bool newCycle = i == 0 || std::floor(phase) != std::floor(before) || v.Freq <= 0;
        double s = Oscillator(v.Wave, phase, v.Duty, noiseState, noiseValue, newCycle);
        low += lowA * (s - low);
        s = low;
        // The high-pass is the signal minus its own low-passed copy.
        if (v.Highpass > 0) {
            high += highA * (s - high);
            s -= high;
        }
        const size_t at = start + i;
        const float sample = static_cast<float>(s * Envelope(v, t) * v.Gain);
        if (at < out.size())
            out[at] += sample;
        else if (wrap)
            out[at % out.size()] += sample;
    }
}

void LimitPeak(std::vector<float>& samples, float limit) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    if (peak <= limit || peak <= 0)
        return;
    const float scale = limit / peak;
    for (float& s : samples)
        s *= scale;
}

std::vector<float> RenderEffect(const SoundEffectDef& effect, int sampleRate) {
    std::vector<float> out;
    for (const SynthVoice& layer : effect.Layers)
        MixVoice(layer, sampleRate, out, 0);
    LimitPeak(out, 0.98f);
    return out;
}

}  // namespace engine
