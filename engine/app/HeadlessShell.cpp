/*
 * Steps the engine with a fixed time step and no waiting between frames, timing each one. RunLoop
 * decides before and after each frame whether the run goes on, and collects the measurements for
 * the report. A renderer, when usable, builds each frame so that its work can be counted.
 */
#include "engine/app/HeadlessShell.h"

#include <time.h>

#include <chrono>

#include "engine/app/RunLoop.h"
#include "engine/app/SystemLocale.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Seconds of processor time this thread has used.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int HeadlessShell::Run(const LaunchOptions& options, ScriptPlayer* player, const RenderHooks* renderer) {
    using Clock = std::chrono::steady_clock;
    Screen::SetSize(options.Width, options.Height);
    ReadSystemLocales();
    Input::Install();
    RunLoop loop(options, player, true);
    // Calling an empty std::function throws, so each hook is tested before use. If one is missing
    // or Initialize fails, the frames still run, with counts of zero.
    const bool counting = renderer != nullptr && renderer->Initialize && renderer->Initialize() &&
                          renderer->DrawFrame && renderer->GetCounts;
    // The thread's processor clock is a system call: read only for a report, and outside the
    // frame's real-time window.
    const bool cpuTimed = !options.ReportFile.empty();
    while (loop.BeforeFrame()) {
        const double cpuStart = cpuTimed ? ThreadCpuSeconds() : 0.0;
        const auto start = Clock::now();
        Engine::Step(options.FrameTime);
        FrameCounts counts;
        if (counting) {
            const auto drawStart = Clock::now();
            renderer->DrawFrame(options.Width, options.Height);
            counts = renderer->GetCounts();
            loop.AddFrameRenderTime(std::chrono::duration<double>(Clock::now() - drawStart).count());
        }
        // The window opened before Step, so these seconds include the render time added above.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (cpuTimed)
            loop.AddFrameCpuTime(ThreadCpuSeconds() - cpuStart);
        if (!loop.AfterFrame(seconds, counts))
            break;
    }
    // Finish comes before Reset because Reset clears the counters the report is written from.
    int exitCode = loop.Finish();
    if (counting && renderer->Shutdown)
        renderer->Shutdown();
    Engine::Reset();
    return exitCode;
}

}  // namespace engine
