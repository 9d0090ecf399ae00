// The audio facade through its null twin: repeats held back, variation within the bank's range,
// mutes, volumes and ducking, focus, and music that follows the scene.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/WavFile.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineTest.h"

namespace engine::testing {
namespace {

// The numbers are picked for the tests: click has an interval to run into, wobble has none and
// varies in pitch and volume, and buzz is plain. Scenes A and B each have a loop at a different
// volume, while scene C is named by neither.
constexpr const char* kBank = R"({
  "crossfade": 0.75, "duckMusic": 0.25, "duckEffects": 0.5,
  "buttonClick": "click", "buttonRefused": "buzz",
  "effects": {
    "click": {"volume": 0.8, "minInterval": 0.1, "layers": [{"wave": "square", "sustain": 0.01}]},
    "buzz": {"layers": [{"wave": "saw", "sustain": 0.01}]},
    "wobble": {"pitchJitter": 2, "volumeJitter": 0.2, "minInterval": 0,
               "layers": [{"wave": "sine", "sustain": 0.01}]}
  },
  "music": {
    "LoopA": {"scenes": ["A"], "volume": 0.5, "tracks": [{"drums": false, "voice": {}, "steps": "C4 ."}]},
    "LoopB": {"scenes": ["B"], "volume": 1.0, "tracks": [{"voice": {}, "steps": "E4 ."}]}
  }
})";

// Gives each test the audio facade on its null device, which records what it is asked to play,
// with a content folder of its own. Tests act through Audio and then read the record through
// Device().
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::Install();
        InstallContent();  // scenes load from files
        // A small content root of its own: the bank and three empty scenes.
        const std::filesystem::path root = DataDir() / "content";
        std::filesystem::create_directories(root / "Audio");
        std::filesystem::create_directories(root / "Scenes");
        // The files are written before SetContentPath points at their folder, so the bank is there
        // when it is looked up.
        std::ofstream(root / "Audio" / "Sounds.json") << kBank;
        for (const char* scene : {"A", "B", "C"})
            std::ofstream(root / "Scenes" / (std::string(scene) + ".json")) << "[]";
        Application::SetContentPath(root.string());
        // Fatal checks, since a failure in SetUp keeps the test body from running, and Device()
        // would otherwise dereference null.
        ASSERT_NE(Audio::GetBank(), nullptr);
        ASSERT_NE(Audio::GetNullDevice(), nullptr);
    }
    // Valid only while the null device is in use: GetNullDevice returns null once a real device
    // has taken over.
    static NullAudioDevice& Device() { return *Audio::GetNullDevice(); }
    // The frames after the request let the scene change and the music that follows it happen
    // before a test looks at the result.
    static void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        Frames(2);
    }
};

TEST_F(AudioTest, ARepeatWithinTheIntervalIsHeldBack) {
    EXPECT_TRUE(Audio::PlayEffect("click"));
    EXPECT_FALSE(Audio::PlayEffect("click")) << "twenty in a frame are one";
    EXPECT_TRUE(Audio::PlayEffect("buzz")) << "another effect is not held back";
    Frames(5);  // 0.083 s
    EXPECT_FALSE(Audio::PlayEffect("click"));
    // Seven frames at 60 a second are 0.117 s, past click's 0.1 s; the five before were not
    // enough.
    Frames(2);
    EXPECT_TRUE(Audio::PlayEffect("click"));
    EXPECT_EQ(Device().GetEffectNames(), (std::vector<std::string>{"click", "buzz", "click"}));
    // Refused plays are not counted: two of the five calls were held back.
    EXPECT_EQ(Audio::GetSoundsPlayed(), 3);
    EXPECT_FLOAT_EQ(Device().GetEffects()[0].Gain, 0.8f) << "the bank's volume";
    EXPECT_EQ(Device().GetEffects()[2].Frame, 7);
}

TEST_F(AudioTest, VariationStaysInRangeAndLeavesTheGameRandomAlone) {
    // Records the first five values of seed 7, then seeds again. If the 200 plays below drew from
    // the game's generator, the values read at the end would differ.
    Random::InitState(7);
    std::vector<float> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back(Random::Range(0.0f, 1.0f));
    Random::InitState(7);
    float low = 10, high = 0;
    for (int i = 0; i < 200; ++i) {
        // All 200 plays fall in one frame, which works only because wobble's minInterval is 0. The
        // arguments are the pitch, 2, and the volume, 0.5, so the 0.2 jitter allows gains from 0.4
        // to 0.6.
        ASSERT_TRUE(Audio::PlayEffect("wobble", 2.0f, 0.5f));
        const PlayedEffect& e = Device().GetEffects().back();
        low = std::min(low, e.Pitch);
        high = std::max(high, e.Pitch);
        ASSERT_GE(e.Gain, 0.5f * 0.8f - 1e-6f);
        ASSERT_LE(e.Gain, 0.5f * 1.2f + 1e-6f);
    }
    // Two semitones either side of the asked-for octave, and well spread over it.
    EXPECT_GE(low, 2.0f * std::exp2(-2.0f / 12.0f) - 1e-5f);
    EXPECT_LE(high, 2.0f * std::exp2(2.0f / 12.0f) + 1e-5f);
    // The allowed band runs from about 1.78 to 2.24, a width of 0.46, so a jitter that uses only
    // part of it fails.
    EXPECT_GT(high - low, 0.4f);
    for (float e : expected)
        EXPECT_FLOAT_EQ(Random::Range(0.0f, 1.0f), e) << "sound must not shift the seeded game";
}

TEST_F(AudioTest, MutesVolumesAndDuckingReachTheDevice) {
    Load("A");
    ASSERT_EQ(Device().GetMusic(), "LoopA");
    // LoopA's own volume, with the buses still at full.
    EXPECT_FLOAT_EQ(Device().GetMusicGain(), 0.5f);

    Audio::SetMuted(AudioBus::Effects, true);
    EXPECT_FALSE(Audio::PlayEffect("buzz"));
    EXPECT_EQ(Device().GetEffectStops(), 1) << "what was sounding stops too";
    EXPECT_EQ(Device().GetMusic(), "LoopA") << "the music has its own switch";
    Audio::SetMuted(AudioBus::Effects, false);

    Audio::SetMuted(AudioBus::Music, true);
    EXPECT_EQ(Device().GetMusic(), "");
    EXPECT_EQ(Audio::GetMusic(), "");
    EXPECT_TRUE(Audio::PlayEffect("buzz"));
    // The scene changes while music is muted, so unmuting must pick the loop of the current scene
    // and not the one that was playing when it was muted.
    Load("B");
    EXPECT_EQ(Device().GetMusic(), "") << "a new scene does not bring muted music back";
    Audio::SetMuted(AudioBus::Music, false);
    EXPECT_EQ(Device().GetMusic(), "LoopB") << "unmuted, the scene's own loop";

    Audio::SetVolume(AudioBus::Master, 0.5f);
    Audio::SetVolume(AudioBus::Music, 0.8f);
    // LoopB's 1.0 * master 0.5 * music 0.8 = 0.4. Ducking multiplies this by duckMusic, 0.25,
    // giving 0.1, and lifting it restores 0.4 exactly.
    EXPECT_FLOAT_EQ(Device().GetMusicGain(), 0.4f);
    Audio::SetDucked(true);
    EXPECT_FLOAT_EQ(Device().GetMusicGain(), 0.1f);
    // Moves 0.167 s on from the previous buzz, so that a repeat held back cannot be mistaken for
    // an effect of ducking.
    Frames(10);
    ASSERT_TRUE(Audio::PlayEffect("buzz"));
    EXPECT_FLOAT_EQ(Device().GetEffects().back().Gain, 0.25f) << "master 0.5, ducked 0.5";
    Audio::SetDucked(false);
    EXPECT_FLOAT_EQ(Device().GetMusicGain(), 0.4f);

    // The master mute silences both buses, although neither has its own mute set at this point.
    Audio::SetMuted(AudioBus::Master, true);
    EXPECT_EQ(Device().GetMusic(), "");
    Frames(10);
    EXPECT_FALSE(Audio::PlayEffect("buzz"));
    // The buzz under the music mute and the ducked one; the two refused under the effects and
    // master mutes do not count.
    EXPECT_EQ(Audio::GetSoundsPlayed(), 2);
}

TEST_F(AudioTest, MusicFollowsTheSceneAndCrossFades) {
    Load("A");
    Load("C");  // no loop of its own: the one playing goes on
    EXPECT_EQ(Device().GetMusic(), "LoopA");
    Load("B");
    // Scene C left no entry, so the list shows that LoopA was neither stopped nor started again
    // there.
    EXPECT_EQ(Device().GetMusicChanges(), (std::vector<std::string>{"LoopA", "LoopB"}));
    EXPECT_FLOAT_EQ(Device().GetLastFadeSeconds(), 0.75f);
    Load("B");
    EXPECT_EQ(Device().GetMusicChanges().size(), 2u) << "reloading the scene does not restart its loop";

    // A loop asked for by name overrides the scene's. An empty name ends the override and does not
    // mean silence.
    Audio::PlayMusic("LoopA");
    EXPECT_EQ(Device().GetMusic(), "LoopA");
    Audio::PlayMusic("");
    EXPECT_EQ(Device().GetMusic(), "LoopB") << "back to the scene's own";
}

TEST_F(AudioTest, FocusLossPausesAndHoldsEffectsBack) {
    Load("A");
    Application::NotifyFocus(false);
    Frames(2);
    EXPECT_TRUE(Device().IsPaused());
    EXPECT_FALSE(Audio::PlayEffect("buzz")) << "nothing new starts in the background";
    Application::NotifyFocus(true);
    Frames(2);
    EXPECT_FALSE(Device().IsPaused());
    EXPECT_EQ(Device().GetMusic(), "LoopA") << "the loop resumes where it was, not anew";
    // One change in all: a restart on regaining focus would have added a second entry.
    EXPECT_EQ(Device().GetMusicChanges().size(), 1u);
    EXPECT_TRUE(Audio::PlayEffect("buzz"));
}

TEST_F(AudioTest, ButtonsClickAndADisabledOneBuzzes) {
    GameObject* go = GameObject::Create("Button");
    auto* button = go->AddComponent<Button>();
    PointerEventData tap;
    // The test names no effect: the bank's buttonClick and buttonRefused decide what a tap sounds
    // like, and a disabled button still answers with the second.
    button->OnPointerClick(tap);
    Frames(10);
    button->SetInteractable(false);
    button->OnPointerClick(tap);
    EXPECT_EQ(Device().GetEffectNames(), (std::vector<std::string>{"click", "buzz"}));
}

TEST_F(AudioTest, AnUnknownEffectIsReportedOnceAndAMissingBankIsSilence) {
    EXPECT_FALSE(Audio::PlayEffect("nope"));
    // The wait rules out the repeat interval as the reason for the second refusal; the error count
    // staying at 1 shows that the name is remembered as reported.
    Frames(10);
    EXPECT_FALSE(Audio::PlayEffect("nope"));
    EXPECT_EQ(LogErrors(), 1);
    EXPECT_TRUE(LogHas("no effect \"nope\""));

    // This folder is never created. Changing the content path also has to drop the bank loaded
    // before, or click would still play.
    Application::SetContentPath((DataDir() / "elsewhere").string());
    EXPECT_EQ(Audio::GetBank(), nullptr);
    EXPECT_FALSE(Audio::PlayEffect("click"));
    EXPECT_EQ(LogErrors(), 1) << "a game without sounds is not an error";

    std::filesystem::create_directories(DataDir() / "broken" / "Audio");
    // An effect without layers makes the whole bank unusable, and the log names the place in the
    // file.
    std::ofstream(DataDir() / "broken" / "Audio" / "Sounds.json") << R"({"effects": {"a": {}}})";
    Application::SetContentPath((DataDir() / "broken").string());
    EXPECT_EQ(Audio::GetBank(), nullptr);
    EXPECT_EQ(LogErrors(), 2);
    EXPECT_TRUE(LogHas("a.layers"));
}

// The window opens the sound device on a worker thread after its first frame. SDL's dummy driver
// stands in for a sound card, so this runs on machines without one.
class AudioDeviceAheadTest : public AudioTest {
protected:
    // The base SetUp comes first because the rendered folder is placed under the content path it
    // sets. The driver variable is set before any test opens a device.
    void SetUp() override {
        AudioTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::filesystem::path rendered =
            std::filesystem::path(Application::GetContentPath()) / SoundBank::kRenderedFolder;
        std::filesystem::create_directories(rendered);
        // Each clip is 441 samples at 44100 Hz, or 10 ms, and is named after the effect or loop it
        // stands for.
        for (const char* clip : {"click", "buzz", "LoopA", "LoopB"})
            ASSERT_TRUE(WriteWav((rendered / (std::string(clip) + ".wav")).string(),
                                 std::vector<float>(441, 0.1f), 44100));
    }
    // Shutdown comes first, so the device is closed, and an opening still under way is finished,
    // before the driver variable and the fixture's content go. Tests that already shut down reach
    // it a second time.
    void TearDown() override {
        Audio::Shutdown();
        ::unsetenv("SDL_AUDIODRIVER");
        AudioTest::TearDown();
    }
    // Real time passes for the worker; game frames go on meanwhile, as they do in the window.
    static bool FramesUntilTheDeviceIsOpen() {
        // Both halves are needed: the sleep gives the worker time to open the device, and a frame
        // is where it takes over. The limit is about 500 * 10 ms = 5 s, so a device that never
        // opens fails the test instead of hanging it.
        for (int i = 0; i < 500 && Audio::GetNullDevice() != nullptr; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Audio::GetNullDevice() == nullptr;
    }
};

TEST_F(AudioDeviceAheadTest, TakesOverWithTheMusicAskedForMeanwhileAndCountsTheEffectsNotHeard) {
    Load("A");
    Audio::OpenMixerAhead();
    Audio::OpenMixerAhead();  // asked twice, opened once
    EXPECT_NE(Audio::GetNullDevice(), nullptr) << "the device takes over at a frame, not at once";
    // These two go to the null device and make up the 2 in the log line about effects not heard.
    EXPECT_TRUE(Audio::PlayEffect("click"));
    EXPECT_TRUE(Audio::PlayEffect("buzz"));
    ASSERT_TRUE(FramesUntilTheDeviceIsOpen());
    EXPECT_TRUE(LogHas("audio: dummy output at 44100 Hz"));
    EXPECT_TRUE(LogHas("audio: 2 effects played before the sound device was open were not heard"));
    EXPECT_EQ(Audio::GetMusic(), "LoopA") << "the scene's loop, asked for before the device, plays on it";
    // Lets click's 0.1 s interval run out, so the next click is accepted and reaches the real
    // device.
    Frames(10);
    EXPECT_TRUE(Audio::PlayEffect("click"));
    Load("B");
    EXPECT_EQ(Audio::GetMusic(), "LoopB");
    EXPECT_EQ(LogErrors(), 0);
    // Brings the null device back and logs the total, which counts the one click after the
    // takeover and leaves out the two before it.
    Audio::Shutdown();
    EXPECT_NE(Audio::GetNullDevice(), nullptr);
    EXPECT_TRUE(LogHas("audio: 1 sounds played:")) << "only what the device played";
}

bool MixerLibraryMapped() {
    // RTLD_NOLOAD makes dlopen return a handle only if the library is already loaded, so asking
    // does not map it. A successful call still adds a reference, which dlclose gives back.
    void* handle = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr)
        ::dlclose(handle);
    return handle != nullptr;
}

// A run without a sound device (headless, most tests) never maps the mixer and its decoders: a fresh
// process, so no earlier test has opened one.
TEST_F(AudioDeviceAheadTest, TheMixerLibraryIsMappedOnlyWhenADeviceOpens) {
    // The threadsafe style runs the test binary again for the child instead of only forking, so
    // libraries mapped by earlier tests are not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Load("A");
            Audio::PlayEffect("click");
            Frames(2);
            if (MixerLibraryMapped()) {
                std::fputs("mapped before a device opened\n", stderr);
                // Exit codes 1 and 2 tell the two failures apart, and the parent accepts only 0.
                // _Exit ends the child at once, without static destructors or exit handlers.
                std::_Exit(1);
            }
            if (!Audio::OpenMixer() || !MixerLibraryMapped()) {
                std::fputs("no mixer after the device opened\n", stderr);
                std::_Exit(2);
            }
            Audio::Shutdown();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioDeviceAheadTest, AQuitWhileTheDeviceOpensWaitsForItAndClosesIt) {
    Audio::OpenMixerAhead();
    // No frame runs between the two calls, so the device never gets to take over. The log line
    // shows that the opening was completed rather than abandoned, and the null device is still the
    // one in use.
    Audio::Shutdown();
    EXPECT_NE(Audio::GetNullDevice(), nullptr);
    EXPECT_TRUE(LogHas("audio: dummy output at"));
    // Unlike OpenMixerAhead, this opens the device within the call: the null device is gone
    // without a frame in between.
    EXPECT_TRUE(Audio::OpenMixer()) << "and it can be opened again";
    EXPECT_EQ(Audio::GetNullDevice(), nullptr);
}

}  // namespace
}  // namespace engine::testing
