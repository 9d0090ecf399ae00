/*
 * Decides when a run ends and gathers its report. A shell calls BeforeFrame, does the frame, calls
 * AfterFrame, repeats until one returns false, and then calls Finish. Signal handlers only note
 * the signal; BeforeFrame and AfterFrame turn it into a quit request on the normal path.
 */
#include "engine/app/RunLoop.h"

#include <signal.h>

#include <csignal>
#include <cstring>
#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptPlayer.h"

namespace engine {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
// This type is one the standard lets a signal handler write. It holds one signal: a later one
// replaces an earlier one not yet taken.
volatile std::sig_atomic_t g_StopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    g_StopSignal = signal;
}

}  // namespace

struct RunLoop::SavedHandlers {
    // Parallel to kStopSignals: the destructor puts back each handler by the same index.
    struct sigaction previous[std::size(kStopSignals)];
};

RunLoop::RunLoop(const LaunchOptions& options, ScriptPlayer* player, bool endWithScript)
    : m_Options(options),
      m_Player(player),
      m_EndWithScript(endWithScript),
      m_Report(!options.ReportFile.empty()),
      m_SavedHandlers(std::make_unique<SavedHandlers>()) {
    // Cleared before the handlers go in, so a signal left from an earlier loop cannot end this
    // one.
    g_StopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &action, &m_SavedHandlers->previous[i]);
}

RunLoop::~RunLoop() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &m_SavedHandlers->previous[i], nullptr);
}

bool RunLoop::TakeStopSignal() {
    const int signal = g_StopSignal;
    if (signal == 0)
        return false;
    g_StopSignal = 0;
    Log::Info(std::string("signal ") + strsignal(signal) + ": quitting");
    Application::Quit();
    return true;
}

bool RunLoop::BeforeFrame() {
    if (TakeStopSignal() || Application::IsQuitRequested())
        return false;
    if (m_Player == nullptr || m_Player->GetStatus() == ScriptStatus::Finished)
        return true;
    const bool wasRunning = m_Player->GetStatus() == ScriptStatus::Running;
    ScriptStatus status = m_Player->Advance();
    if (status == ScriptStatus::Failed) {
        m_ExitCode = m_Player->GetExitCode();
        return false;
    }
    // wasRunning limits this to the step in which the script ends. With m_EndWithScript the run
    // stops before the frame about to start.
    if (status == ScriptStatus::Finished && wasRunning) {
        Log::Info("script finished after " + std::to_string(m_Frames) + " frames");
        return !m_EndWithScript;
    }
    return true;
}

bool RunLoop::AfterFrame(double seconds, int drawCalls) {
    return AfterFrame(seconds, FrameCounts{drawCalls, 0, 0});
}

bool RunLoop::AfterFrame(double seconds, const FrameCounts& counts) {
    ++m_Frames;
    m_Report.AddFrame(seconds, counts);
    if (TakeStopSignal() || Application::IsQuitRequested())
        return false;
    // The count has already gone up, so a limit of 1 gives 1 >= 1 after the first frame and
    // exactly one frame runs.
    return !(m_Options.Frames && m_Frames >= *m_Options.Frames);
}

int RunLoop::Finish() {
    // Delivered first, so counters changed while quitting still reach the report.
    Engine::DeliverQuit();
    RunReport::SetCounter("sounds_played", Audio::GetSoundsPlayed());
    // A failed report turns success into 1 but leaves a script's own failure code in place.
    if (!m_Options.ReportFile.empty() && !m_Report.Write(m_Options.ReportFile) && m_ExitCode == 0)
        m_ExitCode = 1;
    return m_ExitCode;
}

}  // namespace engine
