// The window's audio device over SDL_mixer: effects on a pool of channels, the music loop on two
// reserved channels so one can fade in while the other fades out.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine::detail {

struct MixerLibrary;

class MixerAudioDevice : public AudioDevice {
public:
    ~MixerAudioDevice() override;
    /// Opens the output; folder holds the rendered "<name>.wav" files, read on first use. Logs
    /// nothing, so it may run on a worker thread while nothing else uses the mixer.
    bool Open(const std::string& folder, int sampleRate, std::string* error);
    /// SDL keeps data per thread (its error text) that only its own threads free: a worker that
    /// opened the device calls this before it ends.
    static void ReleaseThreadData();
    const std::string& GetDriver() const { return m_Driver; }
    int GetRate() const { return m_Rate; }

    void PlayEffect(const std::string& name, float pitch, float gain) override;
    void StopEffects() override;
    void PlayMusic(const std::string& name, float fadeSeconds, float gain) override;
    void SetMusicGain(float gain) override;
    void SetPaused(bool paused) override;

private:
    struct Clip {
        std::vector<int16_t> Samples;  // mono
        int SampleRate = 0;
        bool Missing = false;
    };
    // A clip resampled to one pitch, in the output's stereo format.
    struct Variant {
        std::vector<int16_t> Pcm;
        Mix_Chunk* Chunk = nullptr;
    };

    const Clip* GetClip(const std::string& name);
    Mix_Chunk* GetVariant(const std::string& name, float pitch);
    void DropIdleVariants();

    const MixerLibrary* m_Mix = nullptr;
    std::string m_Folder;
    std::string m_Driver;
    int m_Rate = 44100;
    bool m_Open = false;
    std::map<std::string, Clip> m_Clips;
    std::map<std::pair<std::string, int>, Variant> m_Variants;
    int m_MusicSlot = 0;  // which of the two music channels holds the current loop
    std::string m_Music;
    bool m_Paused = false;
};

}  // namespace engine::detail
