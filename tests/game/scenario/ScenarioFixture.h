// Fixture for whole-game scenarios: every module registered as in the game binary, the shipped
// content, a fresh save, the boot scene, and helpers to jump to a level and let the bot play.
#pragma once

#include <functional>
#include <string>

#include "tests/support/EngineTest.h"

namespace game {
class AutoPlayer;
class Player;
}  // namespace game

namespace game::testing {

class ScenarioFixture : public engine::testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Boots from a fresh save and steps until the first runner level waits for its start button.
    bool BootToRunner();
    /// Quits the game (as the shell does at exit), runs whileAway with nothing running, and boots
    /// it again on the same save; true once the level waits for its start button.
    bool Restart(const std::function<void()>& whileAway = {});
    /// Replaces the saved level and count upgrade, then enters that level through the transition
    /// scene, as a result panel would; true once its start button is up.
    bool EnterLevel(int level, int countLv);
    /// Steps until the level controller of a new runner level is ready and its main panel open.
    bool WaitForLevelReady(float seconds);
    /// The bot, kept across scene loads.
    AutoPlayer& AddBot(bool steer, bool shop);
    /// Steps single frames of FrameSeconds until done, at most seconds of game time.
    static bool Until(const std::function<bool()>& done, float seconds);
    /// Steps frames of FrameSeconds for seconds of game time.
    static void PlayFor(float seconds);
    /// The length of every frame Until steps: 1/60 unless a test plays a slow phone.
    static inline float FrameSeconds = 1.0f / 60.0f;
    static Player* Avatar();
    /// The saved record under key, read back from the database.
    static std::string Stored(const std::string& key);
    static float Money();
    static int LogCount(const std::string& text);
};

}  // namespace game::testing
