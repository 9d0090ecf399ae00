// SynthVoice: one oscillator voice of the effect generator, as authored in the sound bank: a wave,
// a pitch sweep, an attack-sustain-decay envelope and simple filters.
#pragma once

namespace engine {

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };

struct SynthVoice {
    SynthWave Wave = SynthWave::Square;
    /// Square waves: the share of the period spent high (0–1).
    float Duty = 0.5f;
    /// Hz at the start; FreqEnd (0 = no sweep) is reached at the end of the envelope, exponentially.
    float Freq = 440.0f;
    float FreqEnd = 0.0f;
    /// From ArpTime seconds on the pitch is multiplied by ArpRatio (the classic coin "ding-ding").
    float ArpTime = 0.0f;
    float ArpRatio = 1.0f;
    /// Seconds of each envelope stage.
    float Attack = 0.005f;
    float Sustain = 0.05f;
    float Decay = 0.15f;
    /// Extra loudness at the start of the sustain, fading over it (0 = flat).
    float Punch = 0.0f;
    /// Semitones of vibrato depth and its rate in Hz.
    float VibratoDepth = 0.0f;
    float VibratoRate = 0.0f;
    /// One-pole filter corners in Hz (0 = off).
    float Lowpass = 0.0f;
    float Highpass = 0.0f;
    float Gain = 0.5f;
    /// Seconds of silence before the voice starts (layers of one effect, notes of a jingle).
    float Delay = 0.0f;

    float GetDuration() const { return Attack + Sustain + Decay; }
};

}  // namespace engine
