// AudioDevice: what the audio facade drives, with a mixer-backed device for the window and a null
// twin for headless runs and tests. Gains are final (volumes, mutes and ducking applied).
#pragma once

#include <string>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Plays the rendered effect once; pitch 1 plays it as rendered, 2 an octave up (and shorter).
    virtual void PlayEffect(const std::string& name, float pitch, float gain) = 0;
    virtual void StopEffects() = 0;
    /// Cross-fades from the current loop to this one over fadeSeconds; an empty name fades out.
    virtual void PlayMusic(const std::string& name, float fadeSeconds, float gain) = 0;
    virtual void SetMusicGain(float gain) = 0;
    /// Holds every sound where it is (focus lost) or lets it go on.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
