// The --report of a run: frame count, frame-time percentiles, draw calls and named counters the
// game fills (levels played and won, money), written as JSON when the run ends.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/app/RenderHooks.h"

namespace engine {

class RunReport {
public:
    /// keepSeries false: a report nobody will read. Frames and draw calls are still counted and
    /// time set aside is still taken out, but no per-frame series is kept (a long run's frame
    /// times are megabytes), so the percentiles are 0.
    explicit RunReport(bool keepSeries = true) : m_KeepSeries(keepSeries) {}

    // The boot builds its first level over its first ten frames or so.
    static constexpr size_t kFirstFrames = 12;

    /// One frame's work: seconds of real time (simulation and drawing, not the frame-cap sleep).
    void AddFrame(double seconds, int drawCalls);
    /// The same with the renderer's batches and triangles.
    void AddFrame(double seconds, const FrameCounts& counts);
    int GetFrameCount() const { return m_FrameCount; }
    /// One frame's processor time on the game's thread: its real time less the time other
    /// programs had the core, so a loaded machine's preemptions do not pass for the game's spikes.
    /// Reported as frame_cpu_ms percentiles, the first kFirstFrames one by one ("first") and the
    /// slowest with their frame numbers ("worst"), less the time set aside in each frame.
    void AddFrameCpuTime(double seconds);
    /// The part of one frame's real time that went into building and handing over the picture
    /// (reported as render_time_ms; it stays in frame_time_ms): what the game's own update cost
    /// is the difference.
    void AddFrameRenderTime(double seconds);
    /// Nearest-rank percentile of the frame times in milliseconds (0 without frames).
    double GetFrameTimePercentile(double percent) const;
    double GetMeanDrawCalls() const;
    int GetMaxDrawCalls() const { return m_MaxDrawCalls; }

    std::string ToJson() const;
    /// False, with a log line, when the file cannot be written.
    bool Write(const std::string& path) const;

    /// Game counters for the report; they start at 0 and are cleared by Engine::Reset.
    static void SetCounter(const std::string& name, double value);
    static void AddToCounter(const std::string& name, double delta);
    static double GetCounter(const std::string& name);
    /// Every counter, the standard ones (levels_played, levels_won, money) included.
    static std::map<std::string, double> GetCounters();

    /// Seconds a development tool (the autoplay bot) spent inside the current frame. The next
    /// AddFrame takes them out of the frame's time, so frame_time_ms measures the game alone, and
    /// reports them apart as "<name>_time_ms". Cleared by Engine::Reset.
    static void AddAsideTime(const std::string& name, double seconds);
    /// Nearest-rank percentile, in milliseconds, of the per-frame time set aside under name (0
    /// when none was).
    double GetAsidePercentile(const std::string& name, double percent) const;

private:
    double PerFrame(long long total) const;
    /// Moves the time set aside during this frame into the per-frame series; returns its sum.
    double TakeAsideTime();
    void AddAsideJson(nlohmann::json& j) const;
    void AddCpuTimes(nlohmann::json& report) const;
    std::vector<double> CpuSecondsWithoutAside() const;
    void AddRenderTimes(nlohmann::json& report) const;

    bool m_KeepSeries;
    int m_FrameCount = 0;
    std::vector<double> m_FrameSeconds;
    std::vector<double> m_FrameCpuSeconds;
    std::vector<double> m_FrameRenderSeconds;
    std::map<std::string, std::vector<double>> m_AsideSeconds;  // per frame, aligned with frames
    long long m_DrawCalls = 0;
    int m_MaxDrawCalls = 0;
    long long m_Batches = 0;
    long long m_Triangles = 0;
};

}  // namespace engine
