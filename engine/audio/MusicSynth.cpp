/*
 * Turns a loop's step patterns into one buffer of mono samples. RenderMusic sizes the buffer from
 * the longest track, then walks each track step by step, mixing in a drum voice from the kit or
 * the track's own voice tuned by NoteFrequency. Voices add up in the shared buffer, so the level
 * is settled only at the end, by one scaling pass.
 */
#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Synth.h"

namespace engine {

std::optional<float> NoteFrequency(const std::string& token) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G')
        return std::nullopt;
    int semitone = kSemitone[token[0] - 'A'];
    size_t i = 1;
    if (token[i] == '#' || token[i] == 'b') {
        semitone += token[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8')
        return std::nullopt;
    // A4 comes to 69 and C#5 to 12 * 6 + 1 = 73, four semitones higher, about 554 Hz.
    const int midi = 12 * (token[i] - '0' + 1) + semitone;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

double MusicStepSeconds(const MusicDef& music) {
    return 60.0 / music.Bpm / music.StepsPerBeat;
}

std::vector<float> RenderMusic(const MusicDef& music, const std::map<std::string, SynthVoice>& drumKit,
                               int sampleRate) {
    size_t steps = 0;
    for (const MusicTrackDef& t : music.Tracks)
        steps = std::max(steps, t.Steps.size());
    const double step = MusicStepSeconds(music);
    std::vector<float> out(static_cast<size_t>(std::lround(steps * step * sampleRate)), 0.0f);
    if (out.empty())
        return out;
    for (const MusicTrackDef& track : music.Tracks) {
        const size_t n = track.Steps.size();
        for (size_t i = 0; i < steps; ++i) {
            const std::string& token = track.Steps[i % n];
            // Worked out from i rather than summed, so rounding to whole samples does not build up
            // along the loop.
            const size_t offset = static_cast<size_t>(std::lround(i * step * sampleRate));
            if (track.Drums) {
                if (auto it = drumKit.find(token); it != drumKit.end())
                    MixVoice(it->second, sampleRate, out, offset, true);
                continue;
            }
            std::optional<float> freq = NoteFrequency(token);
            if (!freq)
                continue;  // a rest, a hold, or a typo
            // Holds are counted past the track's end, so a "-" on its first step lengthens a note
            // on its last.
            size_t held = 1;
            while (held < n && track.Steps[(i + held) % n] == "-")
                ++held;
            SynthVoice note = track.Voice;
            note.Freq = *freq;
            // Keeps the slide's ratio: a voice going from 440 to 220 makes an 880 Hz note end at
            // 440.
            if (note.FreqEnd > 0)
                note.FreqEnd = *freq * (track.Voice.FreqEnd / track.Voice.Freq);
            note.Sustain = std::max(0.0f, static_cast<float>(held * step) - note.Attack);
            MixVoice(note, sampleRate, out, offset, true);
        }
    }
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::fabs(s));
    if (peak > 0) {
        for (float& s : out)
            s *= 0.9f / peak;
    }
    return out;
}

}  // namespace engine
