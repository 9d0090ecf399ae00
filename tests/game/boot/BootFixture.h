// Fixture for the boot scenario: every game module registered, clean game state, and a private
// content root that links the build's content but has its own level scenes and tables file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/EngineTest.h"

namespace game::testing {

class BootFixture : public engine::testing::EngineTest {
public:
    enum class Tables { Shipped, Missing, Garbage };

protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds the content root and points the application at it. The level scenes S1..S5 hold one
    /// root object named "InS<n>", so a test can see which one loaded.
    void MakeContent(Tables tables);
    /// Loads the boot scene as the shell does.
    static void StartBoot();
    /// Steps until the active scene is name (at most seconds of game time).
    static bool RunUntilScene(const std::string& name, float seconds);
    /// The stored text under key, read with a fresh connection; nothing when the file is absent.
    std::optional<std::string> Stored(const std::string& key) const;
    bool SaveFileExists() const;
    /// The index of the first captured log line containing text, or -1.
    static int LogIndex(const std::string& text);

    std::filesystem::path m_Content;
};

}  // namespace game::testing
