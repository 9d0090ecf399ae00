/*
 * Plays rendered WAV files through SDL_mixer. A name and a pitch lead to a cached clip, then to a
 * cached resampled chunk, which goes to a channel of the effect pool or to one of the two music
 * slots. Open must succeed before any play, stop, gain or pause call, because these use m_Mix
 * without a check. The PCM behind the chunks belongs to m_Variants, so an entry may go only when
 * no channel plays it.
 */
#include "engine/audio/detail/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/WavFile.h"
#include "engine/audio/detail/MixerLibrary.h"
#include "engine/core/Log.h"

namespace engine::detail {

namespace {

constexpr int kMusicChannels = 2;  // channels 0 and 1
constexpr int kEffectChannels = 16;
constexpr int kEffectGroup = 1;
// Pitches are kept in quarter-semitone steps, so repeats reuse a handful of resampled copies.
constexpr float kStepsPerOctave = 48.0f;
// Reaching this triggers a sweep before the next chunk is built. At most 18 channels can hold a
// chunk, so the sweep leaves at most 18 entries and the map never outgrows 192.
constexpr size_t kMaxVariants = 192;

int MixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Channels stop before their chunks are freed, and chunks go before the mixer closes. The PCM
// buffers are members, so they outlive this body. After a failed Open there is nothing to undo
// here, as Open takes back its own steps.
MixerAudioDevice::~MixerAudioDevice() {
    if (!m_Open)
        return;
    m_Mix->HaltChannel(-1);
    for (auto& [key, variant] : m_Variants)
        m_Mix->FreeChunk(variant.Chunk);
    m_Mix->CloseAudio();
    m_Mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioDevice::Open(const std::string& folder, int sampleRate, std::string* error) {
    m_Folder = folder;
    m_Rate = sampleRate;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    m_Mix = MixerLibrary::Get(error);
    if (m_Mix == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // No format changes allowed: SDL converts, so chunks can be built in this exact format.
    if (m_Mix->OpenAudioDevice(sampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_Open = true;
    m_Mix->AllocateChannels(kMusicChannels + kEffectChannels);
    m_Mix->ReserveChannels(kMusicChannels);
    m_Mix->GroupChannels(kMusicChannels, kMusicChannels + kEffectChannels - 1, kEffectGroup);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_Driver = driver ? driver : "?";
    return true;
}

void MixerAudioDevice::ReleaseThreadData() {
    SDL_TLSCleanup();
}

// A failed read is cached too, so a missing file is tried and logged once. The returned pointer
// stays valid as other clips are added, because map entries do not move.
const MixerAudioDevice::Clip* MixerAudioDevice::GetClip(const std::string& name) {
    auto [it, fresh] = m_Clips.try_emplace(name);
    Clip& clip = it->second;
    if (fresh) {
        std::string error;
        const std::string path = m_Folder + "/" + name + ".wav";
        if (std::optional<WavData> wav = ReadWav(path, &error)) {
            clip.Samples = std::move(wav->Samples);
            clip.SampleRate = wav->SampleRate;
        } else {
            clip.Missing = true;
            Log::Error("audio: " + path + ": " + error);
        }
    }
    return clip.Missing || clip.Samples.empty() ? nullptr : &clip;
}

// Rounds the pitch to the nearest step and shares one chunk per name and step: pitch 1.06 gives
// step 4, one semitone up. The pitch must be above 0 for the logarithm.
Mix_Chunk* MixerAudioDevice::GetVariant(const std::string& name, float pitch) {
    const int step = static_cast<int>(std::lround(std::log2(pitch) * kStepsPerOctave));
    auto key = std::make_pair(name, step);
    if (auto it = m_Variants.find(key); it != m_Variants.end())
        return it->second.Chunk;
    const Clip* clip = GetClip(name);
    if (clip == nullptr)
        return nullptr;
    if (m_Variants.size() >= kMaxVariants)
        DropIdleVariants();
    // Linear resampling to the output rate and the pitch at once, duplicated to both channels.
    const double ratio = static_cast<double>(clip->SampleRate) / m_Rate * std::exp2(step / kStepsPerOctave);
    // The ratio is source samples per output frame: a 22050 Hz clip on a 44100 Hz output at step 0
    // gives 0.5, so twice as many frames.
    const size_t frames = static_cast<size_t>(static_cast<double>(clip->Samples.size()) / ratio);
    Variant variant;
    variant.Pcm.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * ratio;
        const size_t a = static_cast<size_t>(at);
        const size_t b = std::min(a + 1, clip->Samples.size() - 1);
        const double f = at - static_cast<double>(a);
        const auto v = static_cast<int16_t>(std::lround(clip->Samples[a] * (1 - f) + clip->Samples[b] * f));
        variant.Pcm[2 * i] = v;
        variant.Pcm[2 * i + 1] = v;
    }
    variant.Chunk = m_Mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(variant.Pcm.data()),
                                         static_cast<Uint32>(variant.Pcm.size() * sizeof(int16_t)));
    if (variant.Chunk == nullptr)
        return nullptr;
    // The chunk points into Pcm and holds no copy. Moving the vector hands over the same memory,
    // so the pointer stays right inside the map; copying the variant or resizing Pcm would break
    // it.
    return m_Variants.emplace(key, std::move(variant)).first->second.Chunk;
}

void MixerAudioDevice::DropIdleVariants() {
    std::vector<Mix_Chunk*> busy;
    for (int ch = 0; ch < kMusicChannels + kEffectChannels; ++ch) {
        // GetChunk may return a stale pointer for an idle channel, so Playing is asked first. It
        // also counts paused channels, which keeps a held loop alive.
        if (m_Mix->Playing(ch))
            busy.push_back(m_Mix->GetChunk(ch));
    }
    for (auto it = m_Variants.begin(); it != m_Variants.end();) {
        if (std::find(busy.begin(), busy.end(), it->second.Chunk) == busy.end()) {
            m_Mix->FreeChunk(it->second.Chunk);
            it = m_Variants.erase(it);
        } else {
            ++it;
        }
    }
}

void MixerAudioDevice::PlayEffect(const std::string& name, float pitch, float gain) {
    Mix_Chunk* chunk = GetVariant(name, pitch);
    if (chunk == nullptr)
        return;
    // A full pool gives the oldest voice up: the newest sound is the one the player caused.
    int channel = m_Mix->GroupAvailable(kEffectGroup);
    if (channel < 0)
        channel = m_Mix->GroupOldest(kEffectGroup);
    if (channel < 0)
        return;
    m_Mix->HaltChannel(channel);
    m_Mix->Volume(channel, MixVolume(gain));
    m_Mix->PlayChannel(channel, chunk, 0);
}

void MixerAudioDevice::StopEffects() {
    m_Mix->HaltGroup(kEffectGroup);
}

// A new loop starts in the other slot while the old one fades out. The same name only updates the
// gain, and an empty name just ends the music.
void MixerAudioDevice::PlayMusic(const std::string& name, float fadeSeconds, float gain) {
    if (name == m_Music) {
        SetMusicGain(gain);
        return;
    }
    const int fadeMs = static_cast<int>(std::lround(std::max(fadeSeconds, 0.0f) * 1000.0f));
    const int old = m_MusicSlot;
    if (m_Mix->Playing(old)) {
        if (fadeMs > 0)
            m_Mix->FadeOutChannel(old, fadeMs);
        else
            m_Mix->HaltChannel(old);
    }
    // Stored before the lookup, so a loop that cannot be loaded is not tried again while the same
    // name keeps coming.
    m_Music = name;
    if (name.empty())
        return;
    Mix_Chunk* chunk = GetVariant(name, 1.0f);
    if (chunk == nullptr)
        return;
    m_MusicSlot = 1 - old;
    // This slot may still be fading out a loop from an earlier switch. The volume is set before
    // the fade-in, which rises to the channel's volume.
    m_Mix->HaltChannel(m_MusicSlot);
    m_Mix->Volume(m_MusicSlot, MixVolume(gain));
    if (fadeMs > 0)
        m_Mix->FadeInChannel(m_MusicSlot, chunk, -1, fadeMs);
    else
        m_Mix->PlayChannel(m_MusicSlot, chunk, -1);
    if (m_Paused)
        m_Mix->Pause(m_MusicSlot);  // a scene that loads out of focus starts its loop held
}

void MixerAudioDevice::SetMusicGain(float gain) {
    m_Mix->Volume(m_MusicSlot, MixVolume(gain));
}

void MixerAudioDevice::SetPaused(bool paused) {
    m_Paused = paused;
    if (paused)
        m_Mix->Pause(-1);
    else
        m_Mix->Resume(-1);
}

}  // namespace engine::detail
