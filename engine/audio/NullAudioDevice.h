// NullAudioDevice: the silent twin of the mixer. It keeps what it was asked to play, so a test
// can say "the whip sound played once at the strike" and "the music paused when focus was lost".
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

struct PlayedEffect {
    std::string Name;
    float Pitch = 1;
    float Gain = 1;
    /// Unscaled seconds since the engine started, and the frame, when it played.
    double Time = 0;
    int Frame = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    /// Older entries are dropped past this many, so a long headless run stays small.
    static constexpr size_t kMaxKept = 1024;

    void PlayEffect(const std::string& name, float pitch, float gain) override;
    void StopEffects() override { ++m_EffectStops; }
    void PlayMusic(const std::string& name, float fadeSeconds, float gain) override;
    void SetMusicGain(float gain) override { m_MusicGain = gain; }
    void SetPaused(bool paused) override { m_Paused = paused; }

    const std::vector<PlayedEffect>& GetEffects() const { return m_Effects; }
    /// Names only, in order: easy to compare with an expected sequence.
    std::vector<std::string> GetEffectNames() const;
    int CountEffect(const std::string& name) const;
    /// The loop playing now ("" for none), and every change of loop in order ("" = faded out).
    const std::string& GetMusic() const { return m_Music; }
    const std::vector<std::string>& GetMusicChanges() const { return m_MusicChanges; }
    float GetMusicGain() const { return m_MusicGain; }
    float GetLastFadeSeconds() const { return m_LastFade; }
    bool IsPaused() const { return m_Paused; }
    int GetEffectStops() const { return m_EffectStops; }

    void Clear() { *this = NullAudioDevice(); }

private:
    std::vector<PlayedEffect> m_Effects;
    std::string m_Music;
    std::vector<std::string> m_MusicChanges;
    float m_MusicGain = 0;
    float m_LastFade = 0;
    bool m_Paused = false;
    int m_EffectStops = 0;
};

}  // namespace engine
