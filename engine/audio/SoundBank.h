// SoundBank: the authored sound content ("Audio/Sounds.json" under the content root): every
// effect's generator voices and playback variation, the music loops and the scenes they belong to,
// and the mix settings (cross-fade, ducking). The build renders it to WAV files; the game reads the
// playback side.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SynthVoice.h"

namespace engine {

struct SoundEffectDef {
    std::vector<SynthVoice> Layers;
    /// Loudness 0–1 before the effects and master volumes.
    float Volume = 1.0f;
    /// Random variation of each play: ± semitones and ± a share of the volume, so repeats differ.
    float PitchJitter = 0.0f;
    float VolumeJitter = 0.0f;
    /// Seconds of real time after a play during which the same effect is not played again.
    float MinInterval = 0.03f;
};

struct MusicTrackDef {
    SynthVoice Voice;
    /// One token a step: a note ("C4", "F#3", "Bb2"), "." a rest, "-" holds the previous note;
    /// drum tracks use the drum kit's names instead of notes.
    std::vector<std::string> Steps;
    bool Drums = false;
};

struct MusicDef {
    /// The scenes during which this loop plays.
    std::vector<std::string> Scenes;
    float Bpm = 120.0f;
    int StepsPerBeat = 2;
    float Volume = 0.6f;
    std::vector<MusicTrackDef> Tracks;
};

class SoundBank {
public:
    /// "Audio/Sounds.json", relative to the content root.
    static constexpr const char* kPath = "Audio/Sounds.json";
    /// Where the build writes the rendered files, relative to the content root ("<name>.wav").
    static constexpr const char* kRenderedFolder = "StreamingAssets/Audio";

    int SampleRate = 44100;
    float Crossfade = 1.0f;
    /// Gains applied while ducked (a rewarded advertisement plays).
    float DuckMusic = 0.25f;
    float DuckEffects = 0.5f;
    /// The effect every button plays when clicked ("" = none).
    std::string ButtonClick;
    /// The effect a tap on a disabled button plays ("" = none).
    std::string ButtonRefused;
    std::map<std::string, SoundEffectDef> Effects;
    std::map<std::string, MusicDef> Music;
    std::map<std::string, SynthVoice> DrumKit;

    /// Nothing, with the reason in error, when the text is not a valid bank.
    static std::optional<SoundBank> Parse(const std::string& text, std::string* error);
    static std::optional<SoundBank> LoadFile(const std::string& path, std::string* error);

    const SoundEffectDef* FindEffect(const std::string& name) const;
    /// The name of the loop that plays in the scene, or null.
    const std::string* FindMusicForScene(const std::string& scene) const;
};

}  // namespace engine
