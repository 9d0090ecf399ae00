#include "tests/support/EngineTest.h"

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
}

void EngineTest::TearDown() {
    Engine::Reset();
    Log::StopCapture();
    Log::ClearCaptured();
    Log::SetSink({});
}

std::string EngineTest::ContentDir() {
    return POLYPOD_CONTENT_DIR;
}

}  // namespace engine::testing
