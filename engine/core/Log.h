// The engine log: one line per entry, "I text" or "E text", printed by the shells and captured by tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    /// Longer texts are cut to this many bytes, with a marker saying how long they were.
    static constexpr size_t kMaxLineBytes = 2000;

    /// Control characters in the text are written as escapes ("\n", "\x1b"): an entry is one line.
    static void Info(std::string_view text);
    static void Error(std::string_view text);

    /// Replaces where entries go (the default prints to standard error); an empty sink restores it.
    static void SetSink(std::function<void(const LogEntry&)> sink);
    /// Keeps every entry in memory from now on, in addition to the sink, until StopCapture.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogEntry>& GetCaptured();
    static void ClearCaptured();
    /// True when some captured entry contains the text (any level).
    static bool CapturedContains(std::string_view text);
    static int CapturedErrorCount();
};

}  // namespace engine
