/*
 * Info and Error both go through Write, which makes the text a single line, hands it to the sink
 * or to standard error, and then keeps it if capturing is on. The sink, the capture flag and the
 * kept entries share one static state. Stopping a capture leaves its entries readable;
 * ClearCaptured is what empties them.
 */
#include "engine/core/Log.h"

#include <algorithm>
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

// One entry is one line: control characters in the text (a newline in a saved value, say) are
// written as escapes, so no value can start a line of its own; a very long text is cut.
std::string OneLine(std::string_view text) {
    size_t kept = std::min(text.size(), Log::kMaxLineBytes);
    // With a three-byte character at bytes 1999 to 2001, byte 2000 is a continuation byte, so the
    // cut moves back to 1999 and the character is dropped whole.
    while (kept < text.size() && kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80)
        --kept;  // never cut inside a UTF-8 character
    std::string line;
    line.reserve(kept + 32);
    for (size_t i = 0; i < kept; ++i) {
        // Unsigned, so the bytes of UTF-8 characters (0x80 and up) pass the test below and are
        // kept as they are.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != 0x7f) {
            line += static_cast<char>(c);
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            static const char digits[] = "0123456789abcdef";
            // Two hex digits, high half first: byte 27 becomes \x1b.
            line += "\\x";
            line += digits[c >> 4];
            line += digits[c & 0xf];
        }
    }
    if (kept < text.size())
        line += " [... cut, " + std::to_string(text.size()) + " bytes in all]";
    return line;
}

void Write(LogLevel level, std::string_view text) {
    LogEntry entry{level, OneLine(text)};
    LogState& s = State();
    if (s.sink) {
        s.sink(entry);
    } else {
        std::fprintf(stderr, "%c %s\n", level == LogLevel::Info ? 'I' : 'E', entry.text.c_str());
    }
    // Comes after the output because the entry is moved from here.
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
