/*
 * Turns command-line arguments into a LaunchOptions and keeps the run's copy for later readers.
 * Parse walks the arguments from left to right, writing into a result that starts with the
 * defaults, and stops at the first error; options read before the error stay set, so callers check
 * Ok() first. Parse does not touch the process-wide copy: SetCurrent stores that, and also passes
 * the safe area on to Screen.
 */
#include "engine/app/LaunchOptions.h"

#include <charconv>

namespace engine {

namespace {

// Accepts the string only if the number fills it. For "12px" from_chars stops at the 'p', so end
// falls short and the result is empty. Overflow comes back through ec, and a leading space or '+'
// is refused; so is a minus sign for an unsigned T.
template <class T>
std::optional<T> ParseNumber(const std::string& s) {
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

bool ParseSize(const std::string& s, int& width, int& height) {
    // Splits at the first 'x': "540x960" gives x = 3, then "540" and "960". A second 'x' ends up
    // in the height and fails there. Width and height are written only once both sides have
    // passed, so a bad size leaves the defaults alone.
    size_t x = s.find('x');
    if (x == std::string::npos)
        return false;
    auto w = ParseNumber<int>(s.substr(0, x));
    auto h = ParseNumber<int>(s.substr(x + 1));
    constexpr int kMaxSide = 16384;
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide)
        return false;
    width = *w;
    height = *h;
    return true;
}

// "TOP,BOTTOM" or "TOP,BOTTOM,LEFT,RIGHT" in pixels.
bool ParseInsets(const std::string& s, ScreenInsets& insets) {
    std::vector<int> values;
    size_t from = 0;
    while (true) {
        // For "88,68" the first pass finds the comma at 2, stores 88 and moves from to 3; the
        // second finds none, stores 68 and ends the loop. An empty piece, as in "88,", fails
        // because ParseNumber refuses an empty string.
        const size_t comma = s.find(',', from);
        auto n =
            ParseNumber<int>(s.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (!n || *n < 0 || *n > 4096)
            return false;
        values.push_back(*n);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    if (values.size() != 2 && values.size() != 4)
        return false;
    // With two values left and right are 0: "88,68" becomes {88, 68, 0, 0}.
    insets = {values[0], values[1], values.size() == 4 ? values[2] : 0, values.size() == 4 ? values[3] : 0};
    return true;
}

LaunchOptions& CurrentOptions() {
    // Built on first use, so Current() gives the defaults even before SetCurrent has run.
    static LaunchOptions options;
    return options;
}

}  // namespace

LaunchOptions::ParseResult LaunchOptions::Parse(const std::vector<std::string>& args) {
    ParseResult r;
    LaunchOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // rfind with position 0 looks only at the start of the string. The split is at the first
        // '=', so "--data-dir=a=b" keeps "a=b" as its value.
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        auto flag = [&](bool& target) {
            if (inlineValue) {
                r.error = "option " + name + " takes no value";
                return;
            }
            target = true;
        };
        // The option's value: inline (--frames=10) or the next argument.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue)
                return inlineValue;
            // The next argument is taken whatever it looks like, so "--frames -5" is reported as a
            // bad value for --frames and not as an unknown option.
            if (i + 1 >= args.size()) {
                r.error = "option " + name + " needs a value";
                return std::nullopt;
            }
            // Moving i on here keeps the loop from reading the value as an option of its own.
            return args[++i];
        };
        auto bad = [&](const std::string& v, const char* what) {
            r.error = "bad value '" + v + "' for " + name + ": " + what;
        };

        if (name == "--headless") {
            flag(o.Headless);
        } else if (name == "--autoplay") {
            flag(o.Autoplay);
        } else if (name == "--debug") {
            flag(o.Debug);
        } else if (name == "--help" || name == "-h") {
            flag(o.Help);
        } else if (name == "--frames") {
            // No else is needed: when value() comes back empty it has already set the error.
            if (auto v = value()) {
                auto n = ParseNumber<int>(*v);
                if (!n || *n < 1) {
                    bad(*v, "expected a whole number of frames, 1 or more");
                } else {
                    o.Frames = *n;
                }
            }
        } else if (name == "--seed") {
            if (auto v = value()) {
                auto n = ParseNumber<uint64_t>(*v);
                if (!n) {
                    bad(*v, "expected a whole number, 0 or more");
                } else {
                    o.Seed = *n;
                }
            }
        } else if (name == "--frame-time") {
            if (auto v = value()) {
                auto t = ParseNumber<float>(*v);
                // Written as !(x > 0) so that NaN, which from_chars accepts as "nan", is refused:
                // every ordered comparison with it is false. Infinity fails the upper bound.
                if (!t || !(*t > 0.0f) || *t > 1.0f) {
                    bad(*v, "expected seconds per frame, above 0 and at most 1 (e.g. 0.0667)");
                } else {
                    o.FrameTime = *t;
                }
            }
        } else if (name == "--autoplay-skill") {
            if (auto v = value()) {
                auto n = ParseNumber<float>(*v);
                // The negated range refuses NaN too; (n < 0 || n > 1) would let it through.
                if (!n || !(*n >= 0.0f && *n <= 1.0f)) {
                    bad(*v, "expected a number from 0 to 1");
                } else {
                    o.AutoplaySkill = *n;
                }
            }
        } else if (name == "--size") {
            if (auto v = value()) {
                if (!ParseSize(*v, o.Width, o.Height))
                    bad(*v, "expected WIDTHxHEIGHT, e.g. 540x960");
            }
        } else if (name == "--safe-area") {
            if (auto v = value()) {
                if (!ParseInsets(*v, o.SafeArea))
                    bad(*v, "expected TOP,BOTTOM or TOP,BOTTOM,LEFT,RIGHT in pixels, e.g. 88,68");
            }
        } else if (name == "--script" || name == "--data-dir" || name == "--content" || name == "--report") {
            if (auto v = value()) {
                // "--report=" arrives here as an empty string. It is refused because an empty
                // ReportFile is how RunLoop knows that no report was asked for.
                if (v->empty()) {
                    bad(*v, "expected a path");
                } else if (name == "--script") {
                    o.ScriptFile = *v;
                } else if (name == "--data-dir") {
                    o.DataDir = *v;
                } else if (name == "--content") {
                    o.ContentDir = *v;
                } else {
                    o.ReportFile = *v;
                }
            }
        } else {
            // Quotes args[i], the argument as typed, since name may have lost its "=value" part.
            r.error = "unknown option '" + args[i] + "'";
        }
        // Stopping here keeps a later argument from overwriting the first error.
        if (!r.Ok())
            break;
    }
    return r;
}

std::string LaunchOptions::GetHelpText() {
    return "usage: polypod [options]\n"
           "  --headless          run without a window (exact 1/60 s frames, no drawing)\n"
           "  --frames N          stop after N frames\n"
           "  --script FILE       play a scripted-input file (headless: exit when it ends)\n"
           "  --data-dir DIR      keep the saved game in DIR (created if missing)\n"
           "  --content DIR       the content root (default: the content folder beside the binary)\n"
           "  --frame-time SECONDS  headless: the length of every frame (default 1/60)\n"
           "  --seed N            seed the random generator\n"
           "  --size WxH          window size (default 540x960)\n"
           "  --safe-area T,B[,L,R]  simulate a notch and home bar: pixels kept from each edge\n"
           "  --autoplay          let the bot play\n"
           "  --debug             development aids: the debug panel (Space), cheat keys\n"
           "  --autoplay-skill S  how well the bot plays, 0 to 1 (default 1: its best)\n"
           "  --report FILE       write a JSON report: frames, frame-time percentiles, draw calls, counters\n"
           "  --help              show this help\n";
}

const LaunchOptions& LaunchOptions::Current() {
    return CurrentOptions();
}
void LaunchOptions::SetCurrent(LaunchOptions options) {
    // Comes first because the next line moves from options.
    Screen::SetSafeAreaInsets(options.SafeArea);
    CurrentOptions() = std::move(options);
}

}  // namespace engine
