// Parses scripted-input files: one command a line, '#' starts a comment, coordinates are fractions
// of the screen (0-1, origin bottom-left).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {

enum class ScriptCommandKind {
    Wait,
    Frames,
    Down,
    Move,
    Up,
    Drag,
    Key,
    Click,
    WaitFor,
    Focus,
    Screenshot,
    Quit
};

struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Wait;
    int line = 0;          // 1-based line in the file
    float seconds = 0.0f;  // wait, drag, waitfor
    int frames = 0;        // frames
    Vector2 from{0.0f};    // down, move, drag start (screen fractions)
    Vector2 to{0.0f};      // drag end
    engine::Key key = engine::Key::None;
    std::string text;     // click / waitfor path, screenshot file
    bool focused = true;  // focus
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    /// Empty when the whole file parsed; else "NAME:LINE: what is wrong" for the first bad line.
    std::string error;
    int errorLine = 0;
    bool Ok() const { return error.empty(); }
};

class ScriptParser {
public:
    /// The longest single wait (wait, drag, waitfor), in seconds: an hour. A longer one is a typo
    /// that would hold a run for days, so it is a bad line.
    static constexpr float kMaxSeconds = 3600.0f;
    /// The most frames a single "frames" line steps: an hour at 60 frames a second.
    static constexpr int kMaxFrames = 216000;
    /// How much of a bad line its error quotes.
    static constexpr size_t kMaxQuotedLine = 120;

    /// Parses the text; name is how errors refer to the file.
    static ScriptParseResult Parse(std::string_view text, const std::string& name);
};

}  // namespace engine
