/*
 * Turns script text into a list of ScriptCommand values, or into one error for the first bad line.
 * Parse cuts the text into lines, drops comments and blanks, and hands each remaining line to
 * ParseCommand both as tokens and as the raw rest after the command name. Numbers are checked
 * against their limits here, so the commands in a successful result hold finite, in-range values.
 * The string views all point into the caller's text, and only the command fields and error
 * messages are copies.
 */
#include "engine/input/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// Also strips '\r', so files with CRLF line ends parse like those with LF. A blank input gives an
// empty view.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Runs of spaces or tabs count as one separator, so no token is empty. The tokens are views into
// the input and must not outlive it.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole token must be consumed, so "1.5s" fails. from_chars ignores the locale, which keeps
// '.' as the decimal point everywhere, and it accepts "inf" and "nan", hence the isfinite check.
std::optional<float> ParseFloat(std::string_view s) {
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "1.5" is refused because parsing stops at the '.', and a value too large for int is refused
// through ec.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Both ends are allowed: 0 and 3600 pass, while -1 and 3600.5 do not.
std::optional<float> ParseSeconds(std::string_view s) {
    auto v = ParseFloat(s);
    if (!v || *v < 0 || *v > ScriptParser::kMaxSeconds)
        return std::nullopt;
    return v;
}

constexpr const char* kSecondsRule = "SECONDS must be a number of seconds, from 0 to 3600";

std::optional<float> ParseFraction(std::string_view s) {
    auto v = ParseFloat(s);
    if (!v || *v < 0 || *v > 1)
        return std::nullopt;
    return v;
}

// Both coordinates must lie in 0 to 1, ends included; one bad coordinate rejects the point.
std::optional<Vector2> ParsePoint(std::string_view x, std::string_view y) {
    auto fx = ParseFraction(x);
    auto fy = ParseFraction(y);
    if (!fx || !fy)
        return std::nullopt;
    return Vector2(*fx, *fy);
}

// Parses one command (tokens non-empty); an empty string on success, else what is wrong.
std::string ParseCommand(const std::vector<std::string_view>& t, std::string_view rest, ScriptCommand& c) {
    // Safe to read only because Parse skips blank lines, so there is at least one token. On an
    // error c may be partly filled, and the caller drops it.
    const std::string_view name = t[0];
    const size_t args = t.size() - 1;
    auto wrongArgs = [&](const char* usage) { return std::string("expected '") + usage + "'"; };
    constexpr const char* kFractions = "coordinates must be numbers between 0 and 1";

    if (name == "wait") {
        c.kind = ScriptCommandKind::Wait;
        if (args != 1)
            return wrongArgs("wait SECONDS");
        auto s = ParseSeconds(t[1]);
        if (!s)
            return kSecondsRule;
        c.seconds = *s;
    } else if (name == "frames") {
        c.kind = ScriptCommandKind::Frames;
        if (args != 1)
            return wrongArgs("frames N");
        auto n = ParseInt(t[1]);
        if (!n || *n < 0 || *n > ScriptParser::kMaxFrames)
            return "N must be a whole number, from 0 to " + std::to_string(ScriptParser::kMaxFrames);
        c.frames = *n;
    } else if (name == "down" || name == "move") {
        c.kind = name == "down" ? ScriptCommandKind::Down : ScriptCommandKind::Move;
        if (args != 2)
            return wrongArgs(name == "down" ? "down X Y" : "move X Y");
        auto p = ParsePoint(t[1], t[2]);
        if (!p)
            return kFractions;
        c.from = *p;
    } else if (name == "up") {
        c.kind = ScriptCommandKind::Up;
        if (args != 0)
            return wrongArgs("up");
    } else if (name == "drag") {
        c.kind = ScriptCommandKind::Drag;
        if (args != 5)
            return wrongArgs("drag X1 Y1 X2 Y2 SECONDS");
        auto a = ParsePoint(t[1], t[2]);
        auto b = ParsePoint(t[3], t[4]);
        if (!a || !b)
            return kFractions;
        auto s = ParseSeconds(t[5]);
        if (!s)
            return kSecondsRule;
        c.from = *a;
        c.to = *b;
        c.seconds = *s;
    } else if (name == "key") {
        c.kind = ScriptCommandKind::Key;
        if (args != 1)
            return wrongArgs("key NAME");
        // KeyFromName returns Key::None for an unknown name, so "key None" is an error as well.
        c.key = KeyFromName(t[1]);
        if (c.key == Key::None)
            return "unknown key '" + std::string(t[1]) + "'";
    } else if (name == "click") {
        c.kind = ScriptCommandKind::Click;
        if (args == 0)
            return wrongArgs("click PATH");
        // Taken from the raw rest and not from the tokens, so spaces inside the path survive
        // exactly: "click Menu/Start Button" keeps "Menu/Start Button".
        c.text = std::string(rest);
    } else if (name == "waitfor") {
        c.kind = ScriptCommandKind::WaitFor;
        if (args < 2)
            return wrongArgs("waitfor PATH SECONDS");
        // The last token is the time, and all before it is the path. For "Menu/Start Button 2.5"
        // the rest has 21 characters; dropping the 3 of "2.5" leaves 18, and trimming the trailing
        // space gives the 17 of the path.
        auto s = ParseSeconds(t.back());
        if (!s)
            return kSecondsRule;
        c.seconds = *s;
        // The path is everything between the command and the seconds (it may hold spaces).
        std::string_view path = Trim(rest.substr(0, rest.size() - t.back().size()));
        c.text = std::string(path);
    } else if (name == "focus") {
        c.kind = ScriptCommandKind::Focus;
        if (args != 1 || (t[1] != "lost" && t[1] != "gained"))
            return wrongArgs("focus lost|gained");
        c.focused = t[1] == "gained";
    } else if (name == "screenshot") {
        c.kind = ScriptCommandKind::Screenshot;
        if (args == 0)
            return wrongArgs("screenshot FILE");
        c.text = std::string(rest);
    } else if (name == "quit") {
        c.kind = ScriptCommandKind::Quit;
        if (args != 0)
            return wrongArgs("quit");
    } else {
        return "unknown command '" + std::string(name) + "'";
    }
    return {};
}

}  // namespace

ScriptParseResult ScriptParser::Parse(std::string_view text, const std::string& name) {
    ScriptParseResult result;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    // The bound is inclusive so that empty text or a final newline yields one last empty line,
    // which is skipped. After the last line pos becomes size + 1, which ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNo;
        // Cuts at the first '#' wherever it stands, so a path or file name in a script cannot
        // contain one.
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty())
            continue;
        std::vector<std::string_view> tokens = Split(line);
        std::string_view rest = Trim(line.substr(tokens[0].size()));
        ScriptCommand command;
        command.line = lineNo;
        std::string what = ParseCommand(tokens, rest, command);
        if (!what.empty()) {
            // All or nothing: commands parsed from earlier lines are dropped, so a script with a
            // bad line never runs in part.
            result.commands.clear();
            result.errorLine = lineNo;
            // The line is quoted for the reader; a very long one only by its start.
            std::string quoted(line.substr(0, kMaxQuotedLine));
            // A 200-byte line is quoted as its first 120 bytes followed by "... [cut, 200 bytes]".
            // The size is that of the line after its comment and outer blanks are removed.
            if (line.size() > kMaxQuotedLine)
                quoted += "... [cut, " + std::to_string(line.size()) + " bytes]";
            result.error = name + ":" + std::to_string(lineNo) + ": " + what + " (line '" + quoted + "')";
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

}  // namespace engine
