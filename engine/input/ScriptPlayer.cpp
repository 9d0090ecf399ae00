/*
 * Plays a parsed script by turning its commands into InputFeed events over successive frames. Load
 * parses the text and sets the status to Running; each Advance call then runs commands through Run
 * until one asks to wait for the next frame, the script ends or a command fails. A command that
 * spans frames keeps its place in m_Started, m_Phase, m_StartTime and m_FramesLeft, which Advance
 * sets up when the command first runs. Failures go through Fail, which stores and logs a message
 * with the script's name and line. The element locator is shared by all players, while the
 * screenshot handler belongs to one.
 */
#include "engine/input/ScriptPlayer.h"

#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"

namespace engine {

namespace {

// Frame times are float sums, so "0.5 s have passed" must tolerate the last bit.
constexpr double kTimeEpsilon = 1e-5;

// A function-local static is built on first use, so a locator can be registered even during static
// initialisation. It stays an empty function until one is set.
ScriptPlayer::ElementLocator& Locator() {
    static ScriptPlayer::ElementLocator locator;
    return locator;
}

// Stream output drops trailing zeros: 2.5 reads "2.5", where std::to_string would give "2.500000".
std::string FormatSeconds(float seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

}  // namespace

void ScriptPlayer::SetElementLocator(ElementLocator locator) {
    Locator() = std::move(locator);
}
bool ScriptPlayer::HasElementLocator() {
    return static_cast<bool>(Locator());
}
// An empty result can mean that no locator is set or that the locator found no position;
// HasElementLocator tells the two apart.
std::optional<Vector2> ScriptPlayer::LocateElement(GameObject& object) {
    if (!Locator())
        return std::nullopt;
    return Locator()(object);
}

// A file that cannot be read sets Failed but leaves any earlier commands in place; Advance does
// not run them, since it works only while Running.
bool ScriptPlayer::LoadFile(const std::string& path) {
    std::string text;
    std::string why;
    if (!Application::ReadFile(path, text, why)) {
        m_Status = ScriptStatus::Failed;
        m_Error = "script " + why + "; cannot read the file";
        Log::Error(m_Error);
        return false;
    }
    return Load(text, path);
}

bool ScriptPlayer::Load(std::string_view text, const std::string& name) {
    m_Name = name;
    // Clearing m_Started is enough to restart the timing fields, as Advance refills them before
    // the first command runs. An empty script loads as Running and becomes Finished on the first
    // Advance.
    m_Index = 0;
    m_Started = false;
    m_Quit = false;
    ScriptParseResult parsed = ScriptParser::Parse(text, name);
    if (!parsed.Ok()) {
        m_Commands.clear();
        m_Status = ScriptStatus::Failed;
        m_Error = "script " + parsed.error;
        Log::Error(m_Error);
        return false;
    }
    m_Commands = std::move(parsed.commands);
    m_Status = ScriptStatus::Running;
    m_Error.clear();
    return true;
}

void ScriptPlayer::SetScreenshotHandler(std::function<void(const std::string&)> handler) {
    m_Screenshot = std::move(handler);
}

Vector2 ScriptPlayer::ToPixels(Vector2 fraction) const {
    return Vector2(fraction.x * static_cast<float>(Screen::GetWidth()),
                   fraction.y * static_cast<float>(Screen::GetHeight()));
}

// Only records the failure; the caller must still return, and the changed status then ends the
// loop in Advance.
void ScriptPlayer::Fail(const ScriptCommand& c, const std::string& what) {
    m_Status = ScriptStatus::Failed;
    m_Error = "script " + m_Name + ":" + std::to_string(c.line) + ": " + what;
    Log::Error(m_Error);
}

ScriptStatus ScriptPlayer::Advance() {
    while (m_Status == ScriptStatus::Running) {
        if (m_Index >= m_Commands.size()) {
            m_Status = ScriptStatus::Finished;
            break;
        }
        const ScriptCommand& c = m_Commands[m_Index];
        // Runs once per command, because finish clears m_Started. The clock thus starts when the
        // command first runs, not when the script was loaded.
        if (!m_Started) {
            m_Started = true;
            m_Phase = 0;
            m_StartTime = Time::GetUnscaledTime();
            m_FramesLeft = c.frames;
        }
        if (Run(c) == Step::Frame)
            break;
    }
    return m_Status;
}

// Runs the current command once; Step::Frame hands control to the frame loop. A command that is
// over advances m_Index itself.
ScriptPlayer::Step ScriptPlayer::Run(const ScriptCommand& c) {
    // Must be called exactly once when a command is over; a second call would skip the next
    // command.
    auto finish = [this] {
        ++m_Index;
        m_Started = false;
    };
    const double elapsed = Time::GetUnscaledTime() - m_StartTime;
    switch (c.kind) {
        case ScriptCommandKind::Wait:
            // With "wait 0" this holds at once, so the next command runs in the same Advance.
            if (elapsed + kTimeEpsilon >= c.seconds) {
                finish();
                return Step::Next;
            }
            return Step::Frame;
        case ScriptCommandKind::Frames:
            // "frames 2" counts 2 to 1 and 1 to 0, giving up the frame each time, and the third
            // Advance moves on. "frames 0" costs no frame.
            if (m_FramesLeft <= 0) {
                finish();
                return Step::Next;
            }
            --m_FramesLeft;
            return Step::Frame;
        case ScriptCommandKind::Down:
            m_Pointer = ToPixels(c.from);
            InputFeed::PointerDown(m_Pointer);
            finish();
            return Step::Frame;
        case ScriptCommandKind::Move:
            m_Pointer = ToPixels(c.from);
            InputFeed::PointerMove(m_Pointer);
            finish();
            return Step::Frame;
        case ScriptCommandKind::Up:
            // The command has no coordinates, so the release happens at the last point the player
            // stored.
            InputFeed::PointerUp(m_Pointer);
            finish();
            return Step::Frame;
        case ScriptCommandKind::Drag: {
            // The press takes a frame of its own, so even a drag of 0 seconds has its press and
            // release in separate Advance calls.
            if (m_Phase == 0) {
                m_Phase = 1;
                m_Pointer = ToPixels(c.from);
                InputFeed::PointerDown(m_Pointer);
                return Step::Frame;
            }
            // Tested before the division below, so a drag of 0 seconds ends here and never divides
            // by zero.
            if (elapsed + kTimeEpsilon >= c.seconds) {
                m_Pointer = ToPixels(c.to);
                InputFeed::PointerUp(m_Pointer);
                finish();
                return Step::Frame;
            }
            // Linear in time: from x 0.2 to 0.8 over 2 s, 0.5 s gives t = 0.25 and x = 0.2 + 0.6 *
            // 0.25 = 0.35.
            const float t = static_cast<float>(elapsed / c.seconds);
            m_Pointer = ToPixels(c.from + (c.to - c.from) * t);
            InputFeed::PointerMove(m_Pointer);
            return Step::Frame;
        }
        case ScriptCommandKind::Key:
            // Press and release are queued by separate Advance calls; queued together, they would
            // be applied in one update and the key would never read as held.
            if (m_Phase == 0) {
                m_Phase = 1;
                InputFeed::KeyDown(c.key);
                return Step::Frame;
            }
            InputFeed::KeyUp(c.key);
            finish();
            return Step::Frame;
        case ScriptCommandKind::Click: {
            if (m_Phase == 0) {
                GameObject* target = GameObject::Find(c.text);
                if (target == nullptr) {
                    Fail(c, "click: no object at '" + c.text + "'");
                    // Fail has already changed the status, so Step::Next only leads back to the
                    // loop test, which stops.
                    return Step::Next;
                }
                if (!target->IsActiveInHierarchy()) {
                    Fail(c, "click: '" + c.text + "' is inactive");
                    return Step::Next;
                }
                std::optional<Vector2> at;
                if (Locator()) {
                    // The locator's point is used as pixels directly, unlike script coordinates,
                    // which pass through ToPixels.
                    at = Locator()(*target);
                    if (!at)
                        Log::Info("script " + m_Name + ":" + std::to_string(c.line) + ": click: '" + c.text +
                                  "' is not a UI element on screen; clicking the screen centre");
                } else {
                    Log::Info("script " + m_Name + ":" + std::to_string(c.line) +
                              ": click: no UI element locator registered; clicking the screen centre");
                }
                // Kept for the release, so the click ends where it began even if the object moves
                // or disappears in between.
                m_ClickAt = at ? *at : ToPixels(Vector2(0.5f, 0.5f));
                m_Pointer = m_ClickAt;
                m_Phase = 1;
                InputFeed::PointerDown(m_ClickAt);
                return Step::Frame;
            }
            InputFeed::PointerUp(m_ClickAt);
            finish();
            return Step::Frame;
        }
        case ScriptCommandKind::WaitFor: {
            GameObject* target = GameObject::Find(c.text);
            // Checked before the time limit, so an object that becomes active just at the deadline
            // still counts. With 0 seconds it is looked for once.
            if (target != nullptr && target->IsActiveInHierarchy()) {
                finish();
                return Step::Next;
            }
            if (elapsed + kTimeEpsilon >= c.seconds) {
                Fail(c, "waitfor: '" + c.text + "' is not active after " + FormatSeconds(c.seconds) + " s");
                return Step::Next;
            }
            return Step::Frame;
        }
        case ScriptCommandKind::Focus:
            InputFeed::Focus(c.focused);
            finish();
            // Takes no frame, so the next command runs in the same Advance and its events queue
            // behind this one.
            return Step::Next;
        case ScriptCommandKind::Screenshot:
            if (m_Screenshot) {
                m_Screenshot(c.text);
            } else {
                Log::Info("script " + m_Name + ":" + std::to_string(c.line) + ": screenshot " + c.text +
                          ": headless, nothing to capture");
            }
            // The capture is of this frame's drawing, so a quit or failure on the next line must
            // not end the run before the frame is drawn.
            finish();
            return Step::Frame;
        case ScriptCommandKind::Quit:
            InputFeed::Quit();
            m_Quit = true;
            // Skips whatever follows "quit". The frame still runs, so the queued event can be
            // applied, and the next Advance reports Finished.
            m_Index = m_Commands.size();
            m_Started = false;
            return Step::Frame;
    }
    // Each case above returns, so this is reached only by a kind outside the enum, which is
    // skipped.
    finish();
    return Step::Next;
}

}  // namespace engine
