// The effect and music generators: what the samples must show for the authored parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/MusicSynth.h"
#include "engine/audio/Synth.h"

namespace engine::testing {
namespace {

// Divides evenly by the fractions used below: kRate / 5 is 8820 samples (0.2 s) and kRate / 10 is
// 4410 (0.1 s).
constexpr int kRate = 44100;

// Upward zero crossings per second over [from, to) seconds: the pitch of a plain wave.
double PitchAt(const std::vector<float>& s, double from, double to) {
    const size_t a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
    int crossings = 0;
    // Starts one past a because each sample is compared with the one before it. A window reaching
    // past the end stops at the last sample but is still divided by its full length, so callers
    // keep it inside the sound.
    for (size_t i = a + 1; i < b && i < s.size(); ++i) {
        // Strict on one side only, so a sample of exactly zero on the way up counts once.
        if (s[i - 1] < 0 && s[i] >= 0)
            ++crossings;
    }
    return crossings / (to - from);
}

// Largest absolute sample in [from, to), with to clamped to the size. An empty range gives 0.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

// A voice of 0.01 + 0.4 + 0.1 = 0.51 s. A freqEnd of 0 stands for no sweep: the pitch stays at
// freq.
SynthVoice Sine(float freq, float freqEnd = 0) {
    SynthVoice v;
    v.Wave = SynthWave::Sine;
    v.Freq = freq;
    v.FreqEnd = freqEnd;
    v.Attack = 0.01f;
    v.Sustain = 0.4f;
    v.Decay = 0.1f;
    return v;
}

TEST(SynthTest, PitchSweepEnvelopeAndDelayShapeTheSamples) {
    SoundEffectDef steady{{Sine(440)}};
    const std::vector<float> s = RenderEffect(steady, kRate);
    EXPECT_EQ(s.size(), static_cast<size_t>(std::ceil(0.51 * kRate)));
    // The window lies inside the sustain, which runs from 0.01 to 0.41 s. One crossing more or
    // less over 0.35 s shifts the result by about 2.9 Hz, well within the 8.8 Hz allowed.
    EXPECT_NEAR(PitchAt(s, 0.05, 0.4), 440.0, 440.0 * 0.02);
    EXPECT_NEAR(Peak(s, 0, kRate / 5), 0.5f, 0.02f) << "gain 0.5 at full envelope";
    EXPECT_LT(Peak(s, s.size() - 50), 0.01f) << "the decay ends in silence";

    SoundEffectDef sweep{{Sine(200, 800)}};
    const std::vector<float> up = RenderEffect(sweep, kRate);
    const double early = PitchAt(up, 0.02, 0.1), late = PitchAt(up, 0.4, 0.48);
    // The sweep covers a factor of 4 from end to end, but each window averages a stretch inside
    // it, so a smaller ratio is asked for.
    EXPECT_GT(late, 2.5 * early) << early << " Hz early, " << late << " Hz late";

    SynthVoice arp = Sine(400);
    arp.ArpTime = 0.2f;
    arp.ArpRatio = 1.5f;
    const std::vector<float> jump = RenderEffect(SoundEffectDef{{arp}}, kRate);
    // The windows lie on either side of the jump at 0.2 s, where 400 Hz becomes 600 Hz.
    EXPECT_NEAR(PitchAt(jump, 0.25, 0.4) / PitchAt(jump, 0.02, 0.18), 1.5, 0.05);

    SynthVoice late2 = Sine(440);
    late2.Delay = 0.1f;
    const std::vector<float> delayed = RenderEffect(SoundEffectDef{{late2}}, kRate);
    // Exactly zero, not merely quiet: nothing is written before the delay has passed. The delay
    // also lengthens the effect by its 4410 samples instead of cutting the end.
    EXPECT_EQ(Peak(delayed, 0, kRate / 10), 0.0f);
    EXPECT_GT(Peak(delayed, kRate / 10), 0.4f);
    EXPECT_EQ(delayed.size(), s.size() + kRate / 10);
}

TEST(SynthTest, LayersThatWouldClipAreScaledAndNoiseRepeatsExactly) {
    SynthVoice loud = Sine(300);
    loud.Gain = 0.9f;
    const std::vector<float> s = RenderEffect(SoundEffectDef{{loud, loud, loud}}, kRate);
    // Three identical layers of gain 0.9 add up to 2.7, so the mix is scaled down to a peak of
    // 0.98. The single voice of the test above keeps its 0.5, so quiet effects are not scaled up.
    EXPECT_NEAR(Peak(s), 0.98f, 1e-4f);

    SynthVoice noise;
    noise.Wave = SynthWave::Noise;
    noise.Freq = 8000;
    const std::vector<float> a = RenderEffect(SoundEffectDef{{noise}}, kRate);
    EXPECT_EQ(a, RenderEffect(SoundEffectDef{{noise}}, kRate)) << "the build's files must not change";
    EXPECT_GT(Peak(a), 0.2f);
    // Noise crosses zero far more often than a tone would, but not every sample.
    const double rate = PitchAt(a, 0.01, 0.05);
    // Over the 0.04 s window these bounds mean between 40 and 320 upward crossings.
    EXPECT_GT(rate, 1000.0);
    EXPECT_LT(rate, 8000.0);
}

TEST(MusicSynthTest, NotesNameTheirFrequencies) {
    struct Case {
        const char* token;
        float hz;  // 0 = not a note
    };
    // The refused tokens cover a letter outside A to G, a missing octave, an octave of two digits,
    // and the rest and hold marks, which are steps but have no pitch.
    for (const Case c : {Case{"A4", 440.0f}, Case{"C4", 261.63f}, Case{"C#5", 554.37f}, Case{"Bb2", 116.54f},
                         Case{"E6", 1318.51f}, Case{"H4", 0}, Case{"C", 0}, Case{"C#", 0}, Case{"C44", 0},
                         Case{".", 0}, Case{"-", 0}}) {
        const std::optional<float> f = NoteFrequency(c.token);
        if (c.hz == 0) {
            EXPECT_FALSE(f) << c.token;
        } else {
            ASSERT_TRUE(f) << c.token;
            EXPECT_NEAR(*f, c.hz, 0.01f) << c.token;
        }
    }
}

TEST(MusicSynthTest, TheLoopLastsItsStepsAndALateNoteRingsIntoItsStart) {
    MusicDef music;
    music.Bpm = 120;
    music.StepsPerBeat = 1;  // half-second steps
    // The voice's own 1 Hz must not be heard: the pitch comes from each note in the steps.
    SynthVoice voice = Sine(1);
    voice.Decay = 0.4f;
    music.Tracks.push_back({voice, {".", ".", ".", "A4"}});
    music.Tracks.push_back({voice, {"C4", "."}});  // a shorter track repeats
    const std::vector<float> loop = RenderMusic(music, {}, kRate);
    // Four steps of half a second. The longer track sets the length and the two-step track is
    // played twice to fill it.
    EXPECT_EQ(loop.size(), static_cast<size_t>(2 * kRate));
    EXPECT_NEAR(Peak(loop), 0.9f, 1e-4f);
    // C4 plays at steps 0 and 2; the A4 from step 3 rings on past the end, into the first step.
    EXPECT_NEAR(PitchAt(loop, 1.02, 1.4), 261.63, 8.0);
    // The A4 is alone in this loop and starts at 1.5 s, so sound in the first 0.1 s can only be
    // its tail wrapped around.
    const std::vector<float> tail =
        RenderMusic(MusicDef{{}, 120, 1, 0.6f, {{voice, {".", ".", ".", "A4"}}}}, {}, kRate);
    EXPECT_GT(Peak(tail, 0, kRate / 10), 0.1f) << "the loop joins without a cut";

    MusicTrackDef held{voice, {"A4", "-", "-", "."}};
    const std::vector<float> long1 = RenderMusic(MusicDef{{}, 120, 1, 0.6f, {held}}, {}, kRate);
    // Without holds the voice would last 0.01 + 0.4 + 0.4 = 0.81 s. Sound at 1.3 s, in the third
    // step, therefore comes from the two holds.
    EXPECT_GT(Peak(long1, static_cast<size_t>(1.3 * kRate), static_cast<size_t>(1.45 * kRate)), 0.5f)
        << "a held note sounds through its holds";
}

}  // namespace
}  // namespace engine::testing
