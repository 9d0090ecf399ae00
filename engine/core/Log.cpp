#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {

struct LogState {
    std::function<void(const LogEntry&)> sink;
    bool capturing = false;
    std::vector<LogEntry> captured;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogEntry entry{level, std::string(text)};
    LogState& s = State();
    if (s.sink) {
        s.sink(entry);
    } else {
        std::fprintf(stderr, "%c %s\n", level == LogLevel::Info ? 'I' : 'E', entry.text.c_str());
    }
    if (s.capturing)
        s.captured.push_back(std::move(entry));
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::SetSink(std::function<void(const LogEntry&)> sink) {
    State().sink = std::move(sink);
}
void Log::StartCapture() {
    State().capturing = true;
}
void Log::StopCapture() {
    State().capturing = false;
}
const std::vector<LogEntry>& Log::GetCaptured() {
    return State().captured;
}
void Log::ClearCaptured() {
    State().captured.clear();
}

bool Log::CapturedContains(std::string_view text) {
    for (const LogEntry& e : State().captured) {
        if (e.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

int Log::CapturedErrorCount() {
    int n = 0;
    for (const LogEntry& e : State().captured)
        n += e.level == LogLevel::Error ? 1 : 0;
    return n;
}

}  // namespace engine
