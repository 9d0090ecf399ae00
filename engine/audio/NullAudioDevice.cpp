/*
 * Records effect and music requests in memory instead of sounding them, and answers questions
 * about that record.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void NullAudioDevice::PlayEffect(const std::string& name, float pitch, float gain) {
    // At 1024 entries the oldest 512 go at once, so the shifting is not paid on every call;
    // CountEffect then sees only what is left.
    if (m_Effects.size() >= kMaxKept)
        m_Effects.erase(m_Effects.begin(), m_Effects.begin() + kMaxKept / 2);
    m_Effects.push_back({name, pitch, gain, Time::GetUnscaledTime(), Time::GetFrameCount()});
}

void NullAudioDevice::PlayMusic(const std::string& name, float fadeSeconds, float gain) {
    m_LastFade = fadeSeconds;
    m_MusicGain = gain;
    // Asking again for the current loop updates fade and gain but is not logged as a change.
    if (name == m_Music)
        return;
    m_Music = name;
    m_MusicChanges.push_back(name);
}

std::vector<std::string> NullAudioDevice::GetEffectNames() const {
    std::vector<std::string> names;
    names.reserve(m_Effects.size());
    for (const PlayedEffect& e : m_Effects)
        names.push_back(e.Name);
    return names;
}

int NullAudioDevice::CountEffect(const std::string& name) const {
    return static_cast<int>(std::count_if(m_Effects.begin(), m_Effects.end(),
                                          [&](const PlayedEffect& e) { return e.Name == name; }));
}

}  // namespace engine
