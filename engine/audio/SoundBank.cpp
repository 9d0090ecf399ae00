/*
 * Reads the sound bank from JSON text into checked definitions and looks up effects and scene
 * music in it. LoadFile reads the file and hands its text to Parse, which runs ParseBank and,
 * through it, one parser for each kind of entry. The parsers throw on the first bad value, passing
 * down a "where" path that ends up in the message; Parse turns the exception into an empty result
 * and an error text. A bank is therefore returned whole or not at all, and code that uses it, such
 * as RenderMusic, can rely on the ranges checked here.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

using nlohmann::json;

// A content error with the place it was found, so a typo in the bank names its effect.
struct BankError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A list, not a set: the bank is read at start-up, and a set built for every voice was most of
// the reading.
void CheckKeys(const json& object, std::initializer_list<std::string_view> known, const std::string& where) {
    // A JSON null has no items, so without this test it would pass the loop below and leave every
    // field at its default.
    if (!object.is_object())
        throw BankError(where + ": expected an object");
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw BankError(where + ": unknown field \"" + key + "\"");
    }
}

// An absent key gives the fallback, but a key that is present with another type, null included, is
// an error. Callers pass the field's current value as the fallback, which keeps the defaults in
// the structs alone.
float Number(const json& object, const char* key, float fallback, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_number())
        throw BankError(where + "." + key + ": expected a number");
    return it->get<float>();
}

float NonNegative(const json& object, const char* key, float fallback, const std::string& where) {
    const float v = Number(object, key, fallback, where);
    // Zero passes; fields that cannot take it need a check of their own, as duty and the tempo
    // have.
    if (v < 0)
        throw BankError(where + "." + key + ": must not be negative");
    return v;
}

SynthWave ParseWave(const std::string& name, const std::string& where) {
    static const std::map<std::string, SynthWave> waves = {{"sine", SynthWave::Sine},
                                                           {"square", SynthWave::Square},
                                                           {"saw", SynthWave::Saw},
                                                           {"triangle", SynthWave::Triangle},
                                                           {"noise", SynthWave::Noise}};
    auto it = waves.find(name);
    if (it == waves.end())
        throw BankError(where + ".wave: unknown wave \"" + name + "\"");
    return it->second;
}

// Starts from a default SynthVoice and overwrites only the fields the bank gives, so the checks at
// the end judge the defaults and the given values together.
SynthVoice ParseVoice(const json& j, const std::string& where) {
    CheckKeys(j,
              {"wave", "duty", "freq", "freqEnd", "arpTime", "arpRatio", "attack", "sustain", "decay",
               "punch", "vibratoDepth", "vibratoRate", "lowpass", "highpass", "gain", "delay"},
              where);
    SynthVoice v;
    // A wave that is not a string becomes "?", which is not in the table, so ParseWave reports it
    // with its place instead of the JSON library throwing a type error without one.
    if (auto it = j.find("wave"); it != j.end())
        v.Wave = ParseWave(it->is_string() ? it->get<std::string>() : std::string("?"), where);
    v.Duty = Number(j, "duty", v.Duty, where);
    v.Freq = NonNegative(j, "freq", v.Freq, where);
    v.FreqEnd = NonNegative(j, "freqEnd", v.FreqEnd, where);
    v.ArpTime = NonNegative(j, "arpTime", v.ArpTime, where);
    v.ArpRatio = NonNegative(j, "arpRatio", v.ArpRatio, where);
    v.Attack = NonNegative(j, "attack", v.Attack, where);
    v.Sustain = NonNegative(j, "sustain", v.Sustain, where);
    v.Decay = NonNegative(j, "decay", v.Decay, where);
    v.Punch = NonNegative(j, "punch", v.Punch, where);
    v.VibratoDepth = NonNegative(j, "vibratoDepth", v.VibratoDepth, where);
    v.VibratoRate = NonNegative(j, "vibratoRate", v.VibratoRate, where);
    v.Lowpass = NonNegative(j, "lowpass", v.Lowpass, where);
    v.Highpass = NonNegative(j, "highpass", v.Highpass, where);
    v.Gain = NonNegative(j, "gain", v.Gain, where);
    v.Delay = NonNegative(j, "delay", v.Delay, where);
    // Both ends are excluded, and since duty is read with Number, a negative value is caught here
    // too.
    if (v.Duty <= 0 || v.Duty >= 1)
        throw BankError(where + ".duty: must lie between 0 and 1");
    if (v.GetDuration() <= 0)
        throw BankError(where + ": the envelope has no length");
    return v;
}

SoundEffectDef ParseEffect(const json& j, const std::string& where) {
    CheckKeys(j, {"layers", "volume", "pitchJitter", "volumeJitter", "minInterval"}, where);
    SoundEffectDef e;
    e.Volume = NonNegative(j, "volume", e.Volume, where);
    e.PitchJitter = NonNegative(j, "pitchJitter", e.PitchJitter, where);
    e.VolumeJitter = NonNegative(j, "volumeJitter", e.VolumeJitter, where);
    e.MinInterval = NonNegative(j, "minInterval", e.MinInterval, where);
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty())
        throw BankError(where + ".layers: expected at least one voice");
    // The index goes into the path, so a negative freq in the second layer of "hit" reads
    // "hit.layers[1].freq: must not be negative".
    for (size_t i = 0; i < layers->size(); ++i)
        e.Layers.push_back(ParseVoice((*layers)[i], where + ".layers[" + std::to_string(i) + "]"));
    return e;
}

// Splits on any run of white space, line breaks included: "A4 - | . C5" gives the four steps A4,
// -, . and C5. A bar line must stand alone; "A4|" stays one token, which NoteFrequency does not
// accept as a note.
std::vector<std::string> SplitSteps(const std::string& text) {
    std::vector<std::string> steps;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token != "|")  // bar lines are for the reader
            steps.push_back(token);
    }
    return steps;
}

MusicDef ParseMusic(const json& j, const std::string& where) {
    CheckKeys(j, {"scenes", "bpm", "stepsPerBeat", "volume", "tracks"}, where);
    MusicDef m;
    if (auto it = j.find("scenes"); it != j.end()) {
        if (!it->is_array())
            throw BankError(where + ".scenes: expected a list of scene names");
        for (const json& s : *it) {
            if (!s.is_string())
                throw BankError(where + ".scenes: expected scene names");
            m.Scenes.push_back(s.get<std::string>());
        }
    }
    m.Bpm = Number(j, "bpm", m.Bpm, where);
    // The cast drops the fraction before the range check, so 4.9 counts as 4, while 0.5 becomes 0
    // and is refused.
    m.StepsPerBeat = static_cast<int>(Number(j, "stepsPerBeat", static_cast<float>(m.StepsPerBeat), where));
    m.Volume = NonNegative(j, "volume", m.Volume, where);
    // These limits keep the divisions in MusicStepSeconds away from zero and a step between 60 /
    // 400 / 8 = 0.01875 s and 60 / 20 / 1 = 3 s.
    if (m.Bpm < 20 || m.Bpm > 400 || m.StepsPerBeat < 1 || m.StepsPerBeat > 8)
        throw BankError(where + ": bpm 20–400 and stepsPerBeat 1–8");
    auto tracks = j.find("tracks");
    if (tracks == j.end() || !tracks->is_array() || tracks->empty())
        throw BankError(where + ".tracks: expected at least one track");
    for (size_t i = 0; i < tracks->size(); ++i) {
        const json& t = (*tracks)[i];
        const std::string at = where + ".tracks[" + std::to_string(i) + "]";
        CheckKeys(t, {"voice", "drums", "steps"}, at);
        MusicTrackDef track;
        // A value that is not a boolean throws the library's own type error, which Parse also
        // catches. A drum track may carry a "voice" field, but it is not read.
        track.Drums = t.value("drums", false);
        if (!track.Drums) {
            auto voice = t.find("voice");
            if (voice == t.end())
                throw BankError(at + ".voice: a track of notes needs a voice");
            track.Voice = ParseVoice(*voice, at + ".voice");
        }
        auto steps = t.find("steps");
        if (steps == t.end() || !steps->is_string())
            throw BankError(at + ".steps: expected a text of steps");
        track.Steps = SplitSteps(steps->get<std::string>());
        // Text with nothing but bar lines ends up here. RenderMusic takes the step index modulo
        // this size, so an empty track must not get through.
        if (track.Steps.empty())
            throw BankError(at + ".steps: no steps");
        m.Tracks.push_back(std::move(track));
    }
    return m;
}

// A top-level object of named entries; an absent one is empty.
const json& Section(const json& bank, const char* key) {
    // Static because a reference to it is returned and has to outlive the call.
    static const json empty = json::object();
    auto it = bank.find(key);
    if (it == bank.end())
        return empty;
    if (!it->is_object())
        throw BankError(std::string("bank.") + key + ": expected an object of named entries");
    return *it;
}

// The order matters: the drum kit and effects are filled before the music, whose names and drum
// steps are checked against them, and the button sounds are checked once all effects are known.
SoundBank ParseBank(const json& j) {
    CheckKeys(j,
              {"sampleRate", "crossfade", "duckMusic", "duckEffects", "buttonClick", "buttonRefused",
               "effects", "music", "drumKit"},
              "bank");
    SoundBank bank;
    bank.SampleRate = static_cast<int>(Number(j, "sampleRate", static_cast<float>(bank.SampleRate), "bank"));
    if (bank.SampleRate < 8000 || bank.SampleRate > 96000)
        throw BankError("bank.sampleRate: 8000–96000");
    bank.Crossfade = NonNegative(j, "crossfade", bank.Crossfade, "bank");
    bank.DuckMusic = NonNegative(j, "duckMusic", bank.DuckMusic, "bank");
    bank.DuckEffects = NonNegative(j, "duckEffects", bank.DuckEffects, "bank");
    bank.ButtonClick = j.value("buttonClick", std::string());
    bank.ButtonRefused = j.value("buttonRefused", std::string());
    for (const auto& [name, voice] : Section(j, "drumKit").items())
        bank.DrumKit[name] = ParseVoice(voice, "drumKit." + name);
    for (const auto& [name, effect] : Section(j, "effects").items())
        bank.Effects[name] = ParseEffect(effect, name);
    for (const auto& [name, music] : Section(j, "music").items()) {
        if (bank.Effects.count(name))
            throw BankError("music." + name + ": an effect has the same name (they share one folder)");
        MusicDef m = ParseMusic(music, "music." + name);
        for (const MusicTrackDef& t : m.Tracks) {
            if (!t.Drums)
                continue;
            for (const std::string& s : t.Steps) {
                // Rests and holds need no entry in the kit. Only drum tracks are checked, so a
                // mistyped note still loads and RenderMusic leaves it silent.
                if (s != "." && s != "-" && !bank.DrumKit.count(s))
                    throw BankError("music." + name + ": no drum \"" + s + "\" in the drum kit");
            }
        }
        bank.Music[name] = std::move(m);
    }
    for (const auto& [field, name] :
         {std::pair{"buttonClick", bank.ButtonClick}, {"buttonRefused", bank.ButtonRefused}}) {
        // An empty name means the button has no sound and is allowed; any other name must match an
        // effect.
        if (!name.empty() && !bank.Effects.count(name))
            throw BankError(std::string("bank.") + field + ": no effect \"" + name + "\"");
    }
    return bank;
}

}  // namespace

std::optional<SoundBank> SoundBank::Parse(const std::string& text, std::string* error) {
    // With exceptions turned off, malformed text comes back as a discarded value, which has to be
    // tested before anything reads it.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error)
            *error = "not JSON";
        return std::nullopt;
    }
    try {
        return ParseBank(j);
    } catch (const std::exception& e) {  // BankError, or a JSON type error from value()
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

std::optional<SoundBank> SoundBank::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    // Parse always gets a local string, so its message can be given the path in front, and the
    // caller's error stays untouched on success.
    std::optional<SoundBank> bank = Parse(text.str(), &why);
    if (!bank && error)
        *error = path + ": " + why;
    return bank;
}

// The pointer leads into this bank, so it must not be kept longer than the bank.
const SoundEffectDef* SoundBank::FindEffect(const std::string& name) const {
    auto it = Effects.find(name);
    return it == Effects.end() ? nullptr : &it->second;
}

// Searches every loop's scene list. If two loops name the same scene, the first one in Music's
// iteration order wins; ParseBank does not refuse the double entry. The result points at the key
// inside Music, not at a copy.
const std::string* SoundBank::FindMusicForScene(const std::string& scene) const {
    for (const auto& [name, music] : Music) {
        for (const std::string& s : music.Scenes) {
            if (s == scene)
                return &name;
        }
    }
    return nullptr;
}

}  // namespace engine
