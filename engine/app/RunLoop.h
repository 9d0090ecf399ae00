// The part of a run both shells share: the script step before each frame, the stop conditions
// (quit, --frames, the script's end or failure), the report and the clean shutdown.
#pragma once

#include <memory>

#include "engine/app/LaunchOptions.h"
#include "engine/app/RunReport.h"

namespace engine {

class ScriptPlayer;

class RunLoop {
public:
    /// player may be null. endWithScript: the run ends when the script does (headless); the window
    /// stays open after a script that did not quit. While the loop lives, SIGTERM, SIGINT and
    /// SIGHUP end the run the way closing the window does, so the game gets its quit-save.
    RunLoop(const LaunchOptions& options, ScriptPlayer* player, bool endWithScript);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    /// Call before each frame (after pumping platform events); false when the run is over.
    bool BeforeFrame();
    /// Call after each frame with its work time in seconds; false when the run is over.
    bool AfterFrame(double seconds, int drawCalls);
    bool AfterFrame(double seconds, const FrameCounts& counts);

    /// Ends the run: OnApplicationQuit to behaviours, the report (when asked for). The caller
    /// then resets the engine. Returns the process exit code.
    int Finish();

    int GetFrameCount() const { return m_Frames; }
    /// Keeps the per-frame series only when a report file was asked for.
    const RunReport& GetReport() const { return m_Report; }
    /// The frame's processor time, measured by the shell where it can.
    void AddFrameCpuTime(double seconds) { m_Report.AddFrameCpuTime(seconds); }
    void AddFrameRenderTime(double seconds) { m_Report.AddFrameRenderTime(seconds); }

private:
    /// True (once, logged) when a stop signal arrived; it becomes a quit request.
    bool TakeStopSignal();

    const LaunchOptions& m_Options;
    ScriptPlayer* m_Player;
    bool m_EndWithScript;
    int m_Frames = 0;
    int m_ExitCode = 0;
    RunReport m_Report;
    struct SavedHandlers;
    std::unique_ptr<SavedHandlers> m_SavedHandlers;
};

}  // namespace engine
