#include "engine/app/HeadlessShell.h"

#include <chrono>

#include "engine/app/RunLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace engine {

int HeadlessShell::Run(const LaunchOptions& options, ScriptPlayer* player) {
    using Clock = std::chrono::steady_clock;
    Screen::SetSize(options.Width, options.Height);
    Input::Install();
    RunLoop loop(options, player, true);
    while (loop.BeforeFrame()) {
        const auto start = Clock::now();
        Engine::Step(options.FrameTime);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!loop.AfterFrame(seconds, 0))
            break;
    }
    int exitCode = loop.Finish();
    Engine::Reset();
    return exitCode;
}

}  // namespace engine
