#include "engine/audio/Audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "engine/audio/detail/MixerAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupTimeline.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// A mixer opened on a worker thread, with the reason when it could not be.
struct OpenedMixer {
    std::unique_ptr<detail::MixerAudioDevice> device;
    std::string error;
};

struct AudioState {
    std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    bool mixer = false;
    bool installed = false;
    // Valid from StartOpening until get() takes the result, so valid() tells that an opening is
    // under way.
    std::future<OpenedMixer> opening;
    int unheard = 0;  // effects played while the mixer was still opening

    std::string bankPath;  // the file the bank was loaded from (or tried)
    std::optional<SoundBank> bank;
    // Names already logged as missing, so an effect asked for again and again is logged once.
    std::set<std::string> reportedUnknown;

    // Both arrays are indexed by AudioBus through Index, so its values must stay within 0 to 2.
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
    // Matches no gain of 0 or more, so the first ApplyMusic on a new device sends a gain even if
    // the target is silence.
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

// Loads the bank on the first call for a content path and remembers the attempt, failures
// included: a missing file is not looked for again until the path changes or the state is reset.
// Either event also ends the life of the returned pointer, so callers fetch it anew instead of
// keeping it. Null means no bank.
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
    // Zero or a negative amount has returned already, so the bounds are never reversed, which the
    // distribution does not allow.
    std::uniform_real_distribution<float> u(-amount, amount);
    return u(State().random);
}

// Tells the device what the state asks for: the loop, or silence, at the right gain.
void ApplyMusic() {
    AudioState& s = State();
    const SoundBank* bank = LoadBank();
    const std::string wanted = s.musicOverride.empty() ? s.sceneMusic : s.musicOverride;
    const bool audible = !s.muted[Index(AudioBus::Master)] && !s.muted[Index(AudioBus::Music)];
    // A muted bus, a missing bank and a name the bank lacks all end as the empty name, which
    // stands for silence.
    const std::string target = audible && bank && bank->Music.count(wanted) ? wanted : std::string();
    float gain = 0;
    if (!target.empty()) {
        // The factors multiply: a loop at 0.5, master at 0.8, music at 0.5 and a duck factor of
        // 0.5 give 0.1.
        gain = bank->Music.at(target).Volume * s.volume[Index(AudioBus::Master)] *
               s.volume[Index(AudioBus::Music)] * (s.ducked ? bank->DuckMusic : 1.0f);
    }
    // A different loop crossfades in, while the same loop only gets a new gain and so does not
    // start over.
    if (target != s.deviceMusic) {
        s.device->PlayMusic(target, bank ? bank->Crossfade : 0.0f, gain);
        s.deviceMusic = target;
        s.deviceMusicGain = gain;
    } else if (gain != s.deviceMusicGain) {
        s.device->SetMusicGain(gain);
        s.deviceMusicGain = gain;
    }
}

void AdoptMixer(OpenedMixer opened);

void OnFrameStart() {
    AudioState& s = State();
    // The zero wait only asks whether the worker is done, so the frame does not block.
    if (s.opening.valid() && s.opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        AdoptMixer(s.opening.get());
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

// Returns the state to its defaults but carries over what outlives a game: the device, an opening
// under way, the hook flag and the history. Without the flag, the next Install would add the hooks
// twice; a future left in the old state would make the assignment wait for the worker and then
// lose its mixer.
void OnReset() {
    AudioState& s = State();
    s.device->StopEffects();
    s.device->PlayMusic("", 0.0f, 0.0f);
    // The fresh state counts as focused. A device left paused would stay so, since OnFrameStart
    // acts only on a change.
    s.device->SetPaused(false);
    if (auto* null = dynamic_cast<NullAudioDevice*>(s.device.get()))
        null->Clear();
    std::unique_ptr<AudioDevice> device = std::move(s.device);
    const bool mixer = s.mixer;
    const bool installed = s.installed;
    std::future<OpenedMixer> opening = std::move(s.opening);
    const int unheard = s.unheard;
    std::vector<std::pair<std::string, double>> history = std::move(s.history);
    const int historyTotal = s.historyTotal;
    s = AudioState();
    s.history = std::move(history);
    s.historyTotal = historyTotal;
    s.device = std::move(device);
    s.mixer = mixer;
    s.installed = installed;
    s.opening = std::move(opening);
    s.unheard = unheard;
}

// On the game's thread: the device takes over from the silent twin and is told what plays now.
void AdoptMixer(OpenedMixer opened) {
    AudioState& s = State();
    if (s.unheard > 0) {
        Log::Info("audio: " + std::to_string(s.unheard) +
                  " effects played before the sound device was open were not heard");
        s.unheard = 0;
    }
    StartupTimeline::Mark("sound");
    if (!opened.device) {
        // The silent device stays and mixer remains false, so a later call may try to open one
        // again.
        Log::Info("audio: no sound device (" + opened.error + "); playing silently");
        return;
    }
    Log::Info("audio: " + opened.device->GetDriver() + " output at " +
              std::to_string(opened.device->GetRate()) + " Hz");
    s.device = std::move(opened.device);
    s.mixer = true;
    // The new device has been told nothing yet; forgetting the old one's orders makes ApplyMusic
    // send the current loop again.
    s.deviceMusic.clear();
    s.deviceMusicGain = -1;
    ApplyMusic();
}

// Runs on any thread: touches nothing of the audio state, logs nothing.
OpenedMixer OpenMixerDevice(const std::string& folder, int sampleRate, bool worker) {
    OpenedMixer opened;
    auto mixer = std::make_unique<detail::MixerAudioDevice>();
    if (mixer->Open(folder, sampleRate, &opened.error))
        opened.device = std::move(mixer);
    if (worker)
        detail::MixerAudioDevice::ReleaseThreadData();
    return opened;
}

// Two entries give " 0.50 click, 1.20 win"; the leading space follows the colon in Shutdown's log
// line.
std::string HistoryLine(const std::vector<std::pair<std::string, double>>& history) {
    std::string line;
    char at[32];
    for (const auto& [name, time] : history) {
        std::snprintf(at, sizeof at, "%s %.2f ", line.empty() ? "" : ",", time);
        line.append(at).append(name);
    }
    return line;
}

// Bank and folder are read here, on the caller's thread, and copied into the task, so the worker
// needs no shared state. With the deferred policy the task runs inside get(), on the thread that
// calls it.
std::future<OpenedMixer> StartOpening(std::launch how) {
    const SoundBank* bank = LoadBank();
    return std::async(how, OpenMixerDevice, Application::GetContentPath() + "/" + SoundBank::kRenderedFolder,
                      bank ? bank->SampleRate : 44100, how == std::launch::async);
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

// Blocks until the result is in. If a worker is already opening the mixer, get() waits for that
// one instead of starting a second.
bool Audio::OpenMixer() {
    AudioState& s = State();
    if (!s.mixer) {
        if (!s.opening.valid())
            s.opening = StartOpening(std::launch::deferred);
        AdoptMixer(s.opening.get());
    }
    return s.mixer;
}

void Audio::OpenMixerAhead() {
#ifdef __EMSCRIPTEN__
    OpenMixer();  // the page runs without threads
#else
    AudioState& s = State();
    if (!s.mixer && !s.opening.valid())
        s.opening = StartOpening(std::launch::async);
#endif
}

void Audio::Shutdown() {
    AudioState& s = State();
    if (s.opening.valid())
        AdoptMixer(s.opening.get());  // a quit before the device was open waits for it, to close it
    if (!s.mixer)
        return;
    Log::Info("audio: " + std::to_string(s.historyTotal) + " sounds played:" + HistoryLine(s.history));
    s.history.clear();
    s.historyTotal = 0;
    // Dropping the mixer device closes it, and the silent one takes its place so that later calls
    // still have a device to talk to.
    s.device = std::make_unique<NullAudioDevice>();
    s.mixer = false;
    s.deviceMusic.clear();
    s.deviceMusicGain = -1;
}

NullAudioDevice* Audio::GetNullDevice() {
    // While mixer is false the device is the silent one from the initial state or from Shutdown,
    // which is what makes the static cast valid.
    return State().mixer ? nullptr : static_cast<NullAudioDevice*>(State().device.get());
}

// True means the effect was handed to the device, and the silent device counts as well.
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
    // With a MinInterval of 0.1, an effect played at 1.00 is refused at 1.05. The refusal leaves
    // the stored time alone, so steady requests cannot block it for good.
    auto last = s.lastPlayed.find(name);
    // A clock that went back (the engine was reset) does not hold the effect back.
    if (last != s.lastPlayed.end() && now >= last->second && now - last->second < effect->MinInterval)
        return false;
    s.lastPlayed[name] = now;
    // Pitch jitter is in semitones, twelve to the octave: a drawn 12 doubles the pitch and -12
    // halves it. The floor keeps a zero or negative pitch from the device.
    const float finalPitch = std::max(0.05f, pitch) * std::exp2(Jitter(effect->PitchJitter) / 12.0f);
    // Volume jitter is a fraction of the volume: 0.5 with a drawn 0.1 gives 0.55. The clamp
    // catches products that jitter or the caller's volume push past 1.
    const float gain = std::clamp(volume * effect->Volume * (1.0f + Jitter(effect->VolumeJitter)) *
                                      s.volume[Index(AudioBus::Master)] * s.volume[Index(AudioBus::Effects)] *
                                      (s.ducked ? bank->DuckEffects : 1.0f),
                                  0.0f, 1.0f);
    s.device->PlayEffect(name, finalPitch, gain);
    ++s.played;
    if (s.opening.valid())
        ++s.unheard;
    if (s.mixer) {
        // The total goes on counting after the list stops at its first 400 entries, which bounds
        // the memory and the log line of a long run.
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
    // An empty name gives the music back to the scene. A name the bank lacks gives silence, not
    // the scene's loop.
    State().musicOverride = name;
    ApplyMusic();
}

std::string Audio::GetMusic() {
    // The loop the device was last given, so it is empty while music is muted.
    return State().deviceMusic;
}

void Audio::SetVolume(AudioBus bus, float volume) {
    // Music follows at once; an effect's gain is worked out when it starts, so a change counts
    // from the next one.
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
    // Muting Master or Effects also cuts effects that are still sounding; for the Music bus,
    // ApplyMusic does the silencing.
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
