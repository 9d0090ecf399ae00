// Fixture for the data layer: a clean engine, a clean DataContral and buff manager, and a save
// database in a fresh temporary folder.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "game/data/DataContral.h"
#include "tests/support/EngineTest.h"

namespace game::testing {

class DataTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        static std::atomic<int> counter{0};
        m_Dir = std::filesystem::temp_directory_path() /
                ("polypod-data-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_Dir);
        m_SavedDataPath = engine::Application::GetPersistentDataPath();
        engine::Application::SetPersistentDataPath(m_Dir.string());
        DataContral::ResetForTests();
    }
    void TearDown() override {
        DataContral::ResetForTests();
        engine::Application::SetPersistentDataPath(m_SavedDataPath);
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
        EngineTest::TearDown();
    }
    std::string SavePath() const { return (m_Dir / "save.db").string(); }

    /// Loads the shipped tables built by configtool into DataContral.
    static void LoadShippedTables();

private:
    std::filesystem::path m_Dir;
    std::string m_SavedDataPath;
};

}  // namespace game::testing
