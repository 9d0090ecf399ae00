#include "engine/app/RunReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::map<std::string, double>& Counters() {
    static std::map<std::string, double> counters;
    static bool installed = false;
    if (!installed) {
        installed = true;
        Engine::AddResetHook([] { counters.clear(); });
    }
    return counters;
}

}  // namespace

void RunReport::AddFrame(double seconds, int drawCalls) {
    AddFrame(seconds, FrameCounts{drawCalls, 0, 0});
}

void RunReport::AddFrame(double seconds, const FrameCounts& counts) {
    m_FrameSeconds.push_back(seconds);
    m_DrawCalls += counts.drawCalls;
    m_MaxDrawCalls = std::max(m_MaxDrawCalls, counts.drawCalls);
    m_Batches += counts.batches;
    m_Triangles += counts.triangles;
}

namespace {

// Nearest-rank percentile of sorted seconds, in milliseconds (0 when empty).
double PercentileMs(const std::vector<double>& sorted, double percent) {
    if (sorted.empty())
        return 0;
    const double rank =
        std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const size_t index = static_cast<size_t>(std::max(1.0, rank)) - 1;
    return sorted[index] * 1000.0;
}

}  // namespace

double RunReport::GetFrameTimePercentile(double percent) const {
    std::vector<double> sorted = m_FrameSeconds;
    std::sort(sorted.begin(), sorted.end());
    return PercentileMs(sorted, percent);
}

void RunReport::AddFrameCpuTime(double seconds) {
    m_FrameCpuSeconds.push_back(seconds);
}

// frame_cpu_ms, when the shell measured it: the worst frames of the game itself.
void RunReport::AddCpuTimes(nlohmann::json& report) const {
    if (m_FrameCpuSeconds.empty())
        return;
    std::vector<double> sorted = m_FrameCpuSeconds;
    std::sort(sorted.begin(), sorted.end());
    report["frame_cpu_ms"] = {{"p50", PercentileMs(sorted, 50)},
                              {"p99", PercentileMs(sorted, 99)},
                              {"max", PercentileMs(sorted, 100)}};
}

double RunReport::PerFrame(long long total) const {
    return m_FrameSeconds.empty() ? 0.0
                                  : static_cast<double>(total) / static_cast<double>(m_FrameSeconds.size());
}

double RunReport::GetMeanDrawCalls() const {
    return PerFrame(m_DrawCalls);
}

std::string RunReport::ToJson() const {
    nlohmann::json counters = nlohmann::json::object();
    for (const auto& [name, value] : GetCounters())
        counters[name] = value;
    nlohmann::json j = {
        {"frames", GetFrameCount()},
        {"frame_time_ms",
         {{"p50", GetFrameTimePercentile(50)},
          {"p90", GetFrameTimePercentile(90)},
          {"p99", GetFrameTimePercentile(99)},
          {"max", GetFrameTimePercentile(100)}}},
        {"draw_calls_per_frame", GetMeanDrawCalls()},
        {"draw_calls_max", GetMaxDrawCalls()},
        {"batches_per_frame", PerFrame(m_Batches)},
        {"triangles_per_frame", PerFrame(m_Triangles)},
        {"counters", counters},
    };
    AddCpuTimes(j);
    return j.dump(2) + "\n";
}

bool RunReport::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << ToJson();
    if (!out) {
        Log::Error("report " + path + ": cannot write the file");
        return false;
    }
    return true;
}

void RunReport::SetCounter(const std::string& name, double value) {
    Counters()[name] = value;
}
void RunReport::AddToCounter(const std::string& name, double delta) {
    Counters()[name] += delta;
}

double RunReport::GetCounter(const std::string& name) {
    auto& c = Counters();
    auto it = c.find(name);
    return it == c.end() ? 0.0 : it->second;
}

std::map<std::string, double> RunReport::GetCounters() {
    std::map<std::string, double> all = {{"levels_played", 0.0}, {"levels_won", 0.0}, {"money", 0.0}};
    for (const auto& [name, value] : Counters())
        all[name] = value;
    return all;
}

}  // namespace engine
