// A test fixture with a clean engine: every test starts from nothing, captures the log and
// steps exact 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Frames(int n) { Engine::StepFrames(n); }
    /// Steps frames until done() or maxSeconds of game time; true if done() held.
    static bool FramesUntil(const std::function<bool()>& done, float maxSeconds) {
        return Engine::StepUntil(done, maxSeconds);
    }
    static bool LogHas(const std::string& text) { return Log::CapturedContains(text); }
    static int LogErrors() { return Log::CapturedErrorCount(); }
    /// The content root of the build (links to the repository's content folders).
    static std::string ContentDir();
    /// A fresh, empty folder for this test's saved game (the persistent data path).
    const std::filesystem::path& DataDir() const { return m_DataDir; }

private:
    std::filesystem::path m_DataDir;
};

}  // namespace engine::testing
