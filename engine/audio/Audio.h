// Audio: the game's sound. Effects are played by name from the sound bank, with the bank's pitch
// and volume variation and a minimum interval between repeats; the music loop follows the active
// scene and cross-fades when it changes; master, effects and music volumes and mutes; everything
// pauses while the application is out of focus and ducks while an advertisement plays.
// Headless runs and tests use the null twin; the window opens the mixer.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundBank.h"

namespace engine {

enum class AudioBus { Master, Effects, Music };

class Audio {
public:
    /// Hooks the frame (focus, scene music) and the engine reset; once per process.
    static void Install();
    /// The window's device over SDL_mixer; false (logged) leaves the silent twin in place.
    static bool OpenMixer();
    /// Opens that device on a worker thread (the sound server can take 100 ms to answer); the
    /// first frame after it is open it takes over. Music asked for meanwhile starts then; effects
    /// played meanwhile go to the silent twin and their number is logged when the device arrives.
    static void OpenMixerAhead();
    /// Back to the null twin, closing the mixer (the window shell calls it before SDL quits).
    static void Shutdown();
    /// The null twin when it is the device, else null.
    static NullAudioDevice* GetNullDevice();

    /// Plays the effect; pitch 1 as authored (2 an octave up), volume 0–1 on top of the bank's.
    /// False when muted, out of focus, too soon after the same effect, or unknown (logged once).
    static bool PlayEffect(const std::string& name, float pitch = 1.0f, float volume = 1.0f);
    /// The bank's button click (buttons call it as they click), and its sound for a tap on a
    /// button that cannot be used now (a purchase the money does not cover).
    static bool PlayButtonClick();
    static bool PlayButtonRefused();
    /// Plays a loop in place of the scene's ("" for the scene's own again).
    static void PlayMusic(const std::string& name);
    /// The loop that should be heard now ("" while music is muted or none is set).
    static std::string GetMusic();

    /// Volumes 0–1 (clamped).
    static void SetVolume(AudioBus bus, float volume);
    static float GetVolume(AudioBus bus);
    /// A muted bus plays nothing (muted music stops; it starts again when unmuted).
    static void SetMuted(AudioBus bus, bool muted);
    static bool IsMuted(AudioBus bus);
    /// Lowers music and effects to the bank's ducking gains (an advertisement is playing).
    static void SetDucked(bool ducked);
    static bool IsDucked();

    /// Effects that reached the device since the engine was last reset.
    static int GetSoundsPlayed();
    /// The loaded sound bank, or null when the content has none (the game is then silent).
    static const SoundBank* GetBank();
};

}  // namespace engine
