#include "tests/support/EngineTest.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Random.h"

namespace engine::testing {

void EngineTest::SetUp() {
    Engine::Reset();
    Random::InitState(1);
    Log::ClearCaptured();
    Log::StartCapture();
    // Keep test output readable: errors still print, info lines only land in the capture.
    Log::SetSink([](const LogEntry& e) {
        if (e.level == LogLevel::Error)
            std::fprintf(stderr, "E %s\n", e.text.c_str());
    });
    Application::SetContentPath(ContentDir());
    // A test that saves must never touch the player's own save, nor see another test's.
    static int testNumber = 0;
    m_DataDir = std::filesystem::path(::testing::TempDir()) /
                ("polypod-test-data-" + std::to_string(::getpid()) + "-" + std::to_string(++testNumber));
    std::filesystem::remove_all(m_DataDir);
    std::filesystem::create_directories(m_DataDir);
    Application::SetPersistentDataPath(m_DataDir.string());
}

void EngineTest::TearDown() {
    Engine::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_DataDir, ignored);
    Log::StopCapture();
    Log::ClearCaptured();
    Log::SetSink({});
}

std::string EngineTest::ContentDir() {
    return POLYPOD_CONTENT_DIR;
}

}  // namespace engine::testing
