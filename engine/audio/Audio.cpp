#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "engine/audio/detail/MixerAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct AudioState {
    std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    bool mixer = false;
    bool installed = false;

    std::string bankPath;  // the file the bank was loaded from (or tried)
    std::optional<SoundBank> bank;
    std::set<std::string> reportedUnknown;

    float volume[3] = {1, 1, 1};
    bool muted[3] = {false, false, false};
    bool ducked = false;
    bool focused = true;

    std::map<std::string, double> lastPlayed;
    // Variation has its own generator: sound must not shift the game's seeded random sequence.
    std::minstd_rand random{0x5eed};
    int played = 0;

    std::string scene;
    std::string sceneMusic;     // the active scene's loop
    std::string musicOverride;  // PlayMusic's choice, over the scene's
    std::string deviceMusic;    // what the device was last told to play
    float deviceMusicGain = -1;

    // The windowed run's sequence, logged at shutdown for a listener to follow (it outlives the
    // engine reset that comes before the shutdown).
    std::vector<std::pair<std::string, double>> history;
    int historyTotal = 0;
};

AudioState& State() {
    static AudioState state;
    return state;
}

int Index(AudioBus bus) {
    return static_cast<int>(bus);
}

const SoundBank* LoadBank() {
    AudioState& s = State();
    const std::string& content = Application::GetContentPath();
    const std::string path = (content.empty() ? std::string(".") : content) + "/" + SoundBank::kPath;
    if (path == s.bankPath)
        return s.bank ? &*s.bank : nullptr;
    s.bankPath = path;
    s.bank.reset();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (!content.empty())
            Log::Info("audio: no sound bank at " + path + "; the game is silent");
        return nullptr;
    }
    std::string error;
    s.bank = SoundBank::LoadFile(path, &error);
    if (!s.bank)
        Log::Error("audio: " + error + "; the game is silent");
    return s.bank ? &*s.bank : nullptr;
}

bool EffectsAudible() {
    const AudioState& s = State();
    return s.focused && !s.muted[Index(AudioBus::Master)] && !s.muted[Index(AudioBus::Effects)];
}

float Jitter(float amount) {
    if (amount <= 0)
        return 0;
    std::uniform_real_distribution<float> u(-amount, amount);
    return u(State().random);
}

// Tells the device what the state asks for: the loop, or silence, at the right gain.
void ApplyMusic() {
    AudioState& s = State();
    const SoundBank* bank = LoadBank();
    const std::string wanted = s.musicOverride.empty() ? s.sceneMusic : s.musicOverride;
    const bool audible = !s.muted[Index(AudioBus::Master)] && !s.muted[Index(AudioBus::Music)];
    const std::string target = audible && bank && bank->Music.count(wanted) ? wanted : std::string();
    float gain = 0;
    if (!target.empty()) {
        gain = bank->Music.at(target).Volume * s.volume[Index(AudioBus::Master)] *
               s.volume[Index(AudioBus::Music)] * (s.ducked ? bank->DuckMusic : 1.0f);
    }
    if (target != s.deviceMusic) {
        s.device->PlayMusic(target, bank ? bank->Crossfade : 0.0f, gain);
        s.deviceMusic = target;
        s.deviceMusicGain = gain;
    } else if (gain != s.deviceMusicGain) {
        s.device->SetMusicGain(gain);
        s.deviceMusicGain = gain;
    }
}

void OnFrameStart() {
    AudioState& s = State();
    if (Application::IsFocused() != s.focused) {
        s.focused = !s.focused;
        s.device->SetPaused(!s.focused);
    }
    const std::string& scene = SceneManager::GetActiveSceneName();
    if (scene != s.scene) {
        s.scene = scene;
        // Scenes without a loop of their own (the loading step) keep the one that plays.
        const SoundBank* bank = LoadBank();
        if (const std::string* music = bank ? bank->FindMusicForScene(scene) : nullptr)
            s.sceneMusic = *music;
        ApplyMusic();
    }
}

void OnReset() {
    AudioState& s = State();
    s.device->StopEffects();
    s.device->PlayMusic("", 0.0f, 0.0f);
    s.device->SetPaused(false);
    if (auto* null = dynamic_cast<NullAudioDevice*>(s.device.get()))
        null->Clear();
    std::unique_ptr<AudioDevice> device = std::move(s.device);
    const bool mixer = s.mixer;
    const bool installed = s.installed;
    std::vector<std::pair<std::string, double>> history = std::move(s.history);
    const int historyTotal = s.historyTotal;
    s = AudioState();
    s.history = std::move(history);
    s.historyTotal = historyTotal;
    s.device = std::move(device);
    s.mixer = mixer;
    s.installed = installed;
}

std::string HistoryLine(const std::vector<std::pair<std::string, double>>& history) {
    std::string line;
    char at[32];
    for (const auto& [name, time] : history) {
        std::snprintf(at, sizeof at, "%s %.2f ", line.empty() ? "" : ",", time);
        line.append(at).append(name);
    }
    return line;
}

}  // namespace

void Audio::Install() {
    AudioState& s = State();
    if (s.installed)
        return;
    s.installed = true;
    Engine::AddHook(FrameHook::Audio, OnFrameStart);
    Engine::AddResetHook(OnReset);
}

bool Audio::OpenMixer() {
    AudioState& s = State();
    if (s.mixer)
        return true;
    const SoundBank* bank = LoadBank();
    const std::string folder = Application::GetContentPath() + "/" + SoundBank::kRenderedFolder;
    auto mixer = std::make_unique<detail::MixerAudioDevice>();
    std::string error;
    if (!mixer->Open(folder, bank ? bank->SampleRate : 44100, &error)) {
        Log::Info("audio: no sound device (" + error + "); playing silently");
        return false;
    }
    s.device = std::move(mixer);
    s.mixer = true;
    s.deviceMusic.clear();
    s.deviceMusicGain = -1;
    ApplyMusic();
    return true;
}

void Audio::Shutdown() {
    AudioState& s = State();
    if (!s.mixer)
        return;
    Log::Info("audio: " + std::to_string(s.historyTotal) + " sounds played:" + HistoryLine(s.history));
    s.history.clear();
    s.historyTotal = 0;
    s.device = std::make_unique<NullAudioDevice>();
    s.mixer = false;
    s.deviceMusic.clear();
    s.deviceMusicGain = -1;
}

NullAudioDevice* Audio::GetNullDevice() {
    return State().mixer ? nullptr : static_cast<NullAudioDevice*>(State().device.get());
}

bool Audio::PlayEffect(const std::string& name, float pitch, float volume) {
    AudioState& s = State();
    const SoundBank* bank = LoadBank();
    if (bank == nullptr || !EffectsAudible())
        return false;
    const SoundEffectDef* effect = bank->FindEffect(name);
    if (effect == nullptr) {
        if (s.reportedUnknown.insert(name).second)
            Log::Error("audio: no effect \"" + name + "\" in the sound bank");
        return false;
    }
    const double now = Time::GetUnscaledTime();
    auto last = s.lastPlayed.find(name);
    // A clock that went back (the engine was reset) does not hold the effect back.
    if (last != s.lastPlayed.end() && now >= last->second && now - last->second < effect->MinInterval)
        return false;
    s.lastPlayed[name] = now;
    const float finalPitch = std::max(0.05f, pitch) * std::exp2(Jitter(effect->PitchJitter) / 12.0f);
    const float gain = std::clamp(volume * effect->Volume * (1.0f + Jitter(effect->VolumeJitter)) *
                                      s.volume[Index(AudioBus::Master)] * s.volume[Index(AudioBus::Effects)] *
                                      (s.ducked ? bank->DuckEffects : 1.0f),
                                  0.0f, 1.0f);
    s.device->PlayEffect(name, finalPitch, gain);
    ++s.played;
    if (s.mixer) {
        ++s.historyTotal;
        if (s.history.size() < 400)
            s.history.emplace_back(name, now);
    }
    return true;
}

bool Audio::PlayButtonClick() {
    const SoundBank* bank = LoadBank();
    return bank != nullptr && !bank->ButtonClick.empty() && PlayEffect(bank->ButtonClick);
}

bool Audio::PlayButtonRefused() {
    const SoundBank* bank = LoadBank();
    return bank != nullptr && !bank->ButtonRefused.empty() && PlayEffect(bank->ButtonRefused);
}

void Audio::PlayMusic(const std::string& name) {
    State().musicOverride = name;
    ApplyMusic();
}

std::string Audio::GetMusic() {
    return State().deviceMusic;
}

void Audio::SetVolume(AudioBus bus, float volume) {
    State().volume[Index(bus)] = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusic();
}

float Audio::GetVolume(AudioBus bus) {
    return State().volume[Index(bus)];
}

void Audio::SetMuted(AudioBus bus, bool muted) {
    AudioState& s = State();
    if (s.muted[Index(bus)] == muted)
        return;
    s.muted[Index(bus)] = muted;
    if (muted && bus != AudioBus::Music)
        s.device->StopEffects();
    ApplyMusic();
}

bool Audio::IsMuted(AudioBus bus) {
    return State().muted[Index(bus)];
}

void Audio::SetDucked(bool ducked) {
    State().ducked = ducked;
    ApplyMusic();
}

bool Audio::IsDucked() {
    return State().ducked;
}

int Audio::GetSoundsPlayed() {
    return State().played;
}

const SoundBank* Audio::GetBank() {
    return LoadBank();
}

}  // namespace engine
