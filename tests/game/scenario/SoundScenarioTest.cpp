// What a player hears, through the null twin the headless game installs: the moments of a won
// level in order, the settings switches that silence them and stay saved, focus and advertisements.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptPlayer.h"
#include "game/bot/AutoPlayer.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameSounds.h"
#include "game/platform/SDKManager.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

using engine::Audio;
using engine::AudioBus;

// Adds to the scenario fixture a view of what the null device recorded and a way to run short
// input scripts, so a test acts as a player would and then compares the recorded sounds.
class SoundScenarioTest : public ScenarioFixture {
protected:
    // Holds only while the null device is installed, which the first test asserts before it reads
    // anything.
    static engine::NullAudioDevice& Device() { return *Audio::GetNullDevice(); }
    static std::vector<std::string> Played() { return Device().GetEffectNames(); }
    // Advances the script once per game frame. A failed step ends the loop just as the last one
    // does, so the status is checked afterwards: a load error, a failed step and a timeout all
    // come back as false.
    static bool Run(const std::string& text, float seconds) {
        engine::ScriptPlayer script;
        if (!script.Load(text, "sound-scenario"))
            return false;
        const bool ended = Until([&] { return script.Advance() != engine::ScriptStatus::Running; }, seconds);
        return ended && script.GetStatus() == engine::ScriptStatus::Finished;
    }
    // Plays level 1 with the bot until its payout is collected.
    bool WinTheLevel() {
        AddBot(true, false);
        if (!Until([] { return UIRoot::Inst->Get<WinPanel>() != nullptr; }, 60.0f))
            return false;
        // The panel can go away while frames run, so the condition tests the reference before each
        // read. If it goes before IsFinish is seen, the wait runs out and the result is false.
        engine::Ref<WinPanel> win = UIRoot::Inst->Get<WinPanel>();
        return Until([&] { return win && win->IsFinish; }, 10.0f);
    }
    // Whether expected appears in played in this order (other sounds may come between).
    static bool InOrder(const std::vector<std::string>& played, const std::vector<std::string>& expected) {
        // Each search starts where the last match ended. With played "tap, Grow, GatePlus" and
        // expected "GatePlus, Grow", GatePlus is found last, nothing follows it, and the result is
        // false.
        auto at = played.begin();
        for (const std::string& name : expected) {
            at = std::find(at, played.end(), name);
            if (at == played.end())
                return false;
            // Steps past the match so that a name expected twice needs two sounds; otherwise one
            // entry would count for both.
            ++at;
        }
        return true;
    }
    static std::string Joined(const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& n : names)
            text += n + " ";
        return text;
    }
};

TEST_F(SoundScenarioTest, AWonLevelSoundsItsMomentsInOrder) {
    ASSERT_NE(Audio::GetNullDevice(), nullptr) << "headless runs use the null twin";
    ASSERT_TRUE(BootToRunner());
    EXPECT_EQ(Device().GetMusic(), "World1") << "the first world's loop plays in S1";
    ASSERT_TRUE(WinTheLevel());

    const std::vector<std::string> played = Played();
    using S = GameSounds;
    EXPECT_TRUE(InOrder(played, {"tap", S::Start, S::GatePlus, S::Grow, S::Finish, S::WhipGrow, S::WhipStrike,
                                 S::BossImpact, S::Win, S::MultiplierStop, S::CoinShower}))
        << Joined(played);
    // The tap, GatePlus and Grow are checked for order only. The sounds listed here must also be
    // heard exactly once, so a repeat fails even when the order holds.
    for (const char* once : {S::Start, S::Finish, S::WhipGrow, S::WhipStrike, S::BossImpact, S::Win,
                             S::MultiplierStop, S::CoinShower})
        EXPECT_EQ(Device().CountEffect(once), 1) << once << " in: " << Joined(played);
    EXPECT_EQ(Device().CountEffect(S::Fail), 0);
    // The audio layer's counter has to agree with the device's list, which catches a sound counted
    // without reaching the device or recorded without being counted.
    EXPECT_EQ(Audio::GetSoundsPlayed(), static_cast<int>(played.size()));

    // Map 1 opens with a +5 gate: its chime is a major third and a bit up, give or take the
    // bank's variation.
    const auto& effects = Device().GetEffects();
    auto gate =
        std::find_if(effects.begin(), effects.end(), [](const auto& e) { return e.Name == S::GatePlus; });
    ASSERT_NE(gate, effects.end());
    // Twelve times the base-2 logarithm turns a pitch ratio into semitones: a ratio of 2 gives 12.
    // The tolerance is then the same musical distance at any pitch, here about 0.9 percent of the
    // ratio either way.
    EXPECT_NEAR(12.0f * std::log2(gate->Pitch), 12.0f * std::log2(GameSounds::GatePitch(5)), 0.151f);

    // The strike cracks when the grown whip lashes, before the boss is hit.
    auto frameOf = [&](const char* name) {
        return std::find_if(effects.begin(), effects.end(), [&](const auto& e) { return e.Name == name; })
            ->Frame;
    };
    // Half a second is 30 frames at the default 1/60, and 29 leaves one frame of slack for where
    // the timer lands.
    EXPECT_GE(frameOf(S::WhipStrike), frameOf(S::WhipGrow) + 29) << "the whip grows for half a second";
    // Equal frames pass: the impact may fall in the same frame as the strike, but not before it.
    EXPECT_GE(frameOf(S::BossImpact), frameOf(S::WhipStrike));
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(SoundScenarioTest, TheSettingsSwitchesSilenceTheGameAndAreSaved) {
    // The second launch, still on the first level: on the very first one the tutorial's hand
    // holds every tap for the start button.
    ASSERT_TRUE(BootToRunner());
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(Run(R"(
# The top bar slides in as the main panel opens; a press before it settles misses.
wait 1
click UIRoot/Root/MainPanel/Top/Setting
frames 2
click UIRoot/Root/SettingPanel/Root/Sound/Switch
click UIRoot/Root/SettingPanel/Root/Music/Switch
click UIRoot/Root/SettingPanel/Root/Vibration/Switch
click UIRoot/Root/SettingPanel/Root/Close
frames 2
)",
                    5.0f));
    EXPECT_TRUE(Audio::IsMuted(AudioBus::Effects));
    EXPECT_TRUE(Audio::IsMuted(AudioBus::Music));
    // Muting music leaves no track on the device, not a silent one, so finding World1 again later
    // shows that it was started anew.
    EXPECT_EQ(Device().GetMusic(), "");
    // Parsed from the database record and not from the live settings, so a switch that works but
    // is not saved fails here.
    const nlohmann::json saved = nlohmann::json::parse(Stored("Settings"));
    EXPECT_EQ(saved.at("Sound"), false);
    EXPECT_EQ(saved.at("Music"), false);
    EXPECT_EQ(saved.at("Vibration"), false);

    // The boot, the restart and the clicks before the mute may already have left sounds and haptic
    // lines. The win is therefore measured against these counts, not against zero.
    const size_t before = Played().size();
    const int haptics = LogCount("Haptic:");
    ASSERT_TRUE(WinTheLevel());
    EXPECT_EQ(Played().size(), before) << "muted, yet played: " << Joined(Played());
    EXPECT_EQ(LogCount("Haptic:"), haptics) << "vibration is off";
    EXPECT_EQ(Device().GetMusic(), "");

    // And switched back on, the music returns and the effects play.
    ASSERT_TRUE(Until(
        [] {
            // The setting button belongs to the main panel of the level that follows the win. Inst
            // is tested before IsReady because it may be empty while scenes change.
            return UIRoot::Inst->Get<MainPanel>() != nullptr && GameContral::Inst &&
                   GameContral::Inst->IsReady;
        },
        15.0f));
    ASSERT_TRUE(Run(R"(
wait 1
click UIRoot/Root/MainPanel/Top/Setting
frames 2
click UIRoot/Root/SettingPanel/Root/Music/Switch
click UIRoot/Root/SettingPanel/Root/Sound/Switch
)",
                    10.0f));
    EXPECT_EQ(Device().GetMusic(), "World1");
    Frames(10);
    // Asks for an effect directly, so the unmuted bus is tested without waiting for the level to
    // make a sound.
    EXPECT_TRUE(Audio::PlayEffect(GameSounds::Coin));
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(SoundScenarioTest, LosingFocusPausesTheMusicAndAnAdvertisementDucksIt) {
    ASSERT_TRUE(BootToRunner());
    ASSERT_EQ(Device().GetMusic(), "World1");
    ASSERT_TRUE(Run("focus lost\nframes 2\n", 1.0f));
    EXPECT_TRUE(Device().IsPaused());
    ASSERT_TRUE(Run("focus gained\nframes 2\n", 1.0f));
    EXPECT_FALSE(Device().IsPaused());
    EXPECT_EQ(Device().GetMusicChanges(), std::vector<std::string>{"World1"}) << "resumed, not restarted";

    // Taken once focus is back, as the undisturbed level for the checks below: a gain of 0.8 would
    // have to drop under 0.4 during the advertisement and then return to 0.8.
    const float full = Device().GetMusicGain();
    ASSERT_TRUE(SDKManager::Inst);
    bool answered = false;
    // The callback ignores the reward result, since only the end of the advertisement matters
    // here. It writes to a local, which the wait below keeps in scope until the answer comes.
    SDKManager::Inst->ShowRewardAD("test", [&](bool) { answered = true; });
    Frames(2);
    EXPECT_TRUE(Audio::IsDucked());
    EXPECT_LT(Device().GetMusicGain(), full * 0.5f);
    ASSERT_TRUE(Until([&] { return answered; }, 10.0f));
    EXPECT_FALSE(Audio::IsDucked());
    EXPECT_FLOAT_EQ(Device().GetMusicGain(), full);
}

}  // namespace
}  // namespace game::testing
