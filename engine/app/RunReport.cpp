/*
 * Collects the measurements of a run and writes them as JSON. Static calls fill two process-wide
 * tables, the counters and the time set aside in the current frame; AddFrame empties the second
 * into per-frame series that belong to the report object. Those series share the frame index,
 * which lets tool time be subtracted frame by frame when the JSON is built.
 */
#include "engine/app/RunReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A named table of the process that Engine::Reset empties; one per Kind.
template <class Kind>
std::map<std::string, double>& TableClearedOnReset() {
    // Each Kind instantiates its own function and so has its own table. The installed flag
    // outlives a reset, so this relies on the engine keeping its hooks from one reset to the next.
    static std::map<std::string, double> table;
    static bool installed = false;
    if (!installed) {
        installed = true;
        Engine::AddResetHook([] { table.clear(); });
    }
    return table;
}

// Tags that only tell the two tables apart; they need no definition.
struct CounterTable;
struct AsideTable;

std::map<std::string, double>& Counters() {
    return TableClearedOnReset<CounterTable>();
}

// Seconds set aside in the frame under way, by name.
std::map<std::string, double>& PendingAside() {
    return TableClearedOnReset<AsideTable>();
}

// Takes the values by copy because it sorts them. With 10 values, percent 50 gives rank 5 and
// index 4, and percent 99 gives ceil(9.9) = 10 and index 9, the largest. Percent 0 gives rank 0,
// raised to 1 so the index cannot wrap below zero. Input is in seconds, the result in
// milliseconds.
double NearestRank(std::vector<double> values, double percent) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double rank =
        std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    const size_t index = static_cast<size_t>(std::max(1.0, rank)) - 1;
    return values[index] * 1000.0;
}

nlohmann::json PercentilesJson(const std::vector<double>& seconds) {
    return {{"p50", NearestRank(seconds, 50)},
            {"p90", NearestRank(seconds, 90)},
            {"p99", NearestRank(seconds, 99)},
            {"max", NearestRank(seconds, 100)}};
}

}  // namespace

void RunReport::AddFrame(double seconds, int drawCalls) {
    AddFrame(seconds, FrameCounts{drawCalls, 0, 0});
}

void RunReport::AddFrame(double seconds, const FrameCounts& counts) {
    // Must run before the push below: TakeAsideTime uses the size of m_FrameSeconds as the current
    // frame's index.
    const double aside = TakeAsideTime();
    ++m_FrameCount;
    // Held at 0 because a tool may set aside more time than the shell measured for the frame.
    if (m_KeepSeries)
        m_FrameSeconds.push_back(std::max(0.0, seconds - aside));
    m_DrawCalls += counts.drawCalls;
    m_MaxDrawCalls = std::max(m_MaxDrawCalls, counts.drawCalls);
    m_Batches += counts.batches;
    m_Triangles += counts.triangles;
}

double RunReport::GetFrameTimePercentile(double percent) const {
    return NearestRank(m_FrameSeconds, percent);
}

double RunReport::TakeAsideTime() {
    double total = 0.0;
    for (auto& [name, seconds] : PendingAside()) {
        total += seconds;
        if (!m_KeepSeries) {
            // Zeroed even when no series is kept, or the next frame would subtract the same time
            // again.
            seconds = 0.0;
            continue;
        }
        // A tool first heard of in the fourth frame finds three frames stored: its series gets
        // three zeros and then its own value, four entries in line with the frames.
        auto [it, fresh] = m_AsideSeconds.try_emplace(name);
        if (fresh)
            it->second.assign(m_FrameSeconds.size(), 0.0);  // nothing was set aside before
        it->second.push_back(seconds);
        seconds = 0.0;
    }
    // A series whose tool stopped reporting still gets its frame.
    for (auto& [name, series] : m_AsideSeconds) {
        // The + 1 stands for the current frame, which AddFrame stores after this returns. A name
        // drops out of the pending table when Engine::Reset clears it.
        if (series.size() < m_FrameSeconds.size() + 1)
            series.push_back(0.0);
    }
    return total;
}

double RunReport::GetAsidePercentile(const std::string& name, double percent) const {
    auto it = m_AsideSeconds.find(name);
    return it == m_AsideSeconds.end() ? 0.0 : NearestRank(it->second, percent);
}

void RunReport::AddAsideJson(nlohmann::json& j) const {
    for (const auto& [name, seconds] : m_AsideSeconds)
        j[name + "_time_ms"] = PercentilesJson(seconds);
}

void RunReport::AddFrameCpuTime(double seconds) {
    if (m_KeepSeries)
        m_FrameCpuSeconds.push_back(seconds);
}

// The slowest frames with their numbers, slowest first: a spike's frame number tells which
// moment of the run made it (a level load, an arena, the boot).
static nlohmann::json WorstFrames(const std::vector<double>& seconds) {
    constexpr size_t kWorst = 10;
    // Sorts frame indices and not the times, so each entry keeps its frame number, counted from 0.
    // Only the first n places are put in order, which spares sorting a long run in full.
    std::vector<size_t> order(seconds.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const size_t n = std::min(kWorst, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                      [&](size_t a, size_t b) { return seconds[a] > seconds[b]; });
    nlohmann::json worst = nlohmann::json::array();
    for (size_t i = 0; i < n; ++i)
        worst.push_back({{"frame", order[i]}, {"ms", seconds[order[i]] * 1000.0}});
    return worst;
}

// frame_cpu_ms, when the shell measured it: the worst frames of the game itself.
void RunReport::AddCpuTimes(nlohmann::json& report) const {
    // Without measurements the key is left out, so a reader can tell "not measured" from 0.
    if (m_FrameCpuSeconds.empty())
        return;
    const std::vector<double> cpu = CpuSecondsWithoutAside();
    // The start-up's frames one by one: a percentile hides them among hundreds of thousands.
    nlohmann::json first = nlohmann::json::array();
    for (size_t i = 0; i < cpu.size() && i < kFirstFrames; ++i)
        first.push_back(cpu[i] * 1000.0);
    report["frame_cpu_ms"] = {{"p50", NearestRank(cpu, 50)},
                              {"p99", NearestRank(cpu, 99)},
                              {"max", NearestRank(cpu, 100)},
                              {"first", first},
                              {"worst", WorstFrames(cpu)}};
}

// The tools' time (the bot's) is the game's thread's too: taken out as it is of frame_time_ms.
std::vector<double> RunReport::CpuSecondsWithoutAside() const {
    // Works on a copy at report time, because a frame's processor time may be added before
    // AddFrame has stored its time set aside. Both series are bounded in the loop, as their
    // lengths can differ.
    std::vector<double> cpu = m_FrameCpuSeconds;
    for (const auto& [name, series] : m_AsideSeconds) {
        for (size_t i = 0; i < cpu.size() && i < series.size(); ++i)
            cpu[i] = std::max(0.0, cpu[i] - series[i]);
    }
    return cpu;
}

void RunReport::AddFrameRenderTime(double seconds) {
    if (m_KeepSeries)
        m_FrameRenderSeconds.push_back(seconds);
}

void RunReport::AddRenderTimes(nlohmann::json& report) const {
    if (!m_FrameRenderSeconds.empty())
        report["render_time_ms"] = PercentilesJson(m_FrameRenderSeconds);
}

double RunReport::PerFrame(long long total) const {
    // A report without frames gives 0 and not a division by zero.
    return m_FrameCount == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(m_FrameCount);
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
        {"frame_time_ms", PercentilesJson(m_FrameSeconds)},
        {"draw_calls_per_frame", GetMeanDrawCalls()},
        {"draw_calls_max", GetMaxDrawCalls()},
        {"batches_per_frame", PerFrame(m_Batches)},
        {"triangles_per_frame", PerFrame(m_Triangles)},
        {"counters", counters},
    };
    AddCpuTimes(j);
    AddRenderTimes(j);
    AddAsideJson(j);
    return j.dump(2) + "\n";
}

bool RunReport::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << ToJson();
    // Tested again after writing, so a failed open and a failed insertion both end here.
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
    // operator[] creates a missing counter at 0, so the first addition needs no set-up.
    Counters()[name] += delta;
}

void RunReport::AddAsideTime(const std::string& name, double seconds) {
    // Adds up, so a tool may report several times within one frame.
    PendingAside()[name] += seconds;
}

double RunReport::GetCounter(const std::string& name) {
    auto& c = Counters();
    // Uses find because operator[] would create the counter, and a mere read would then show up in
    // the report.
    auto it = c.find(name);
    return it == c.end() ? 0.0 : it->second;
}

std::map<std::string, double> RunReport::GetCounters() {
    // Starts with the standard counters at 0 so they appear even in a run that did not touch them;
    // stored values then replace them.
    std::map<std::string, double> all = {{"levels_played", 0.0}, {"levels_won", 0.0}, {"money", 0.0}};
    for (const auto& [name, value] : Counters())
        all[name] = value;
    return all;
}

}  // namespace engine
